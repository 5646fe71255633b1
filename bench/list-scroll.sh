#!/usr/bin/env bash
# The app's own addons list over real records, headless at 540×960 with drawing: catalogues of
# 100 (the peer) and 100,000 items served by nginx, the list opened as a user opens it and flung
# down and back (see bench/list_scroll): frame work at p50/p99/max, cards passed, resident
# memory with the records, index and loaders in it.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
program=${BUILD_DIR:-build}/bench/bench_list_scroll
[ -x "$program" ] || { echo "list-scroll: $program is missing; build first" >&2; exit 2; }
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "list-scroll: nginx is missing" >&2; exit 2; }
# shellcheck source=lib/nginx.sh
source bench/lib/nginx.sh
work=$(mktemp -d /tmp/bench-list.XXXXXX)
cleanup() { nginx_stop; rm -rf "$work"; }
trap cleanup EXIT
chmod 755 "$work"
python3 bench/lib/catalogue_bucket.py --out "$work/www" --sizes "100 100000"
NGINX_LOCATIONS='location ~ ^/(b[0-9]+)/v12/items/[^/]+/(.*)$ { try_files /$1/v12/shared/$2 =404; }'
export NGINX_LOCATIONS
PATH=$PATH:/usr/sbin nginx_start "$work/www"
for size in 100 100000; do
  "$program" --bucket-url "$NGINX_URL/b$size" --cache-dir "$work/cache-$size" \
    --data-dir "$work/data" --log-file "$work/app-$size.log" --label "$size"
done

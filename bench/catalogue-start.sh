#!/usr/bin/env bash
# Start to the first card with its name, for catalogues of 1,000, 10,000 and 100,000 items served
# by nginx on loopback: the real app, headless, cold cache and warm cache, each run beside the
# floor (curl of the same index plus a bare simdjson parse of it) in the same run. Also the
# peak resident memory, the longest frame of the start (its wall time, and the frame thread's
# processor time, which other programs on a busy machine do not inflate) and the time from quit
# to exit. Medians over the runs; the memory and the longest frame are the worst run's. The
# headline, last: the 100k start against the floor, the worse of cold and warm. nginx sends ETags
# and the precompressed copies: every warm start revalidates its index and gets a 304, beside
# the floor of a conditional curl that gets a 304 plus the same parse (catalogue_revalidate_*);
# the bytes on the wire of the cold start (catalogue_start_gzip_*_bytes) stand beside what the
# same answers weigh uncompressed (catalogue_start_*_identity_bytes).
#   scripts/bench catalogue-start           RUNS=5 SIZES="1000 10000 100000" to change
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "catalogue-start: nginx is missing" >&2; exit 2; }
# shellcheck source=lib/nginx.sh
source bench/lib/nginx.sh
work=$(mktemp -d /tmp/bench-catalogue.XXXXXX)
cleanup() { nginx_stop; rm -rf "$work"; }
trap cleanup EXIT
chmod 755 "$work"
python3 bench/lib/catalogue_bucket.py --out "$work/www" --sizes "${SIZES:-1000 10000 100000}"
# Every item key below v12/items/<item>/ is served from the one shared set of files.
# The access log gives what each answer cost on the wire (headers and body).
NGINX_HTTP="log_format wire '\$request_uri \$status \$bytes_sent \$body_bytes_sent \$sent_http_content_encoding';"
NGINX_LOCATIONS="access_log $work/access.log wire;
    location ~ ^/(b[0-9]+)/v12/items/[^/]+/(.*)\$ { try_files /\$1/v12/shared/\$2 =404; }"
export NGINX_HTTP NGINX_LOCATIONS
PATH=$PATH:/usr/sbin nginx_start "$work/www"
python3 bench/lib/catalogue_start.py --url "$NGINX_URL" --www "$work/www" --work "$work" \
  --app "${BUILD_DIR:-build}/addon-catalogue" \
  --floor "${BUILD_DIR:-build}/bench/bench_catalogue_start" \
  --access-log "$work/access.log" \
  --sizes "${SIZES:-1000 10000 100000}" --runs "${RUNS:-5}"

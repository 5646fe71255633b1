#!/usr/bin/env bash
# The addon page with 8 screenshots of 1920 × 1080 from nginx on loopback, headless at 540 × 960
# and at a phone's 1080 × 2400: each frame's work (its start to its present, not the host's
# pause to 60 Hz), longest and p50/p99, from the page's first frame until all pictures show,
# against the same page with 192 × 108 screenshots in the same run. Decoding runs on workers.
# Headline last: the longest frame's work at 540 × 960.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/nginx.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ADDON_ASSETS_DIR="${ADDON_ASSETS_DIR:-$PWD/assets}"
program="${BENCH_BUILD_DIR:-build}"/bench/bench_screenshot_decode

work=$(mktemp -d /tmp/bench-screenshot-decode.XXXXXX)
cleanup() { nginx_stop; rm -rf "$work"; }
trap cleanup EXIT
"$program" --prepare "$work/bucket"
nginx_start "$work/bucket"
trap cleanup EXIT
"$program" --bucket-url "$NGINX_URL" --size 1080x2400
"$program" --bucket-url "$NGINX_URL"

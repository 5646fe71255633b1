#!/usr/bin/env bash
# Memory of the item page against catalogue entries that ask for too much: one entry naming one
# 1280 × 720 screenshot 200 times, one with six 4096 × 4096 screenshots, each served by nginx on
# loopback to the real app, headless at 540 × 960, driven by an automation script. In each run
# the app's resident memory is read on the main menu at rest (the floor), its peak is reset,
# the item page is opened, its screenshots shown (the large entry's gallery is swiped to the
# last and back), and the peak above the floor is the figure. Headline: the larger of the two.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/nginx.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
build="${BENCH_BUILD_DIR:-build}"
app="${BENCH_APP:-$build/addon-catalogue}"

work=$(mktemp -d /tmp/bench-item-page.XXXXXX)
app_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  nginx_stop
  [ -n "${BENCH_KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
"$build/bench/bench_item_page" --prepare "$work/buckets"

kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Asks the app for a dump of what shows and waits for it; 0 when FILE was written.
dump() {
  local file=$1 i
  echo "dump $file" >&3
  for i in $(seq 600); do
    [ -s "$file" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Waits until the shown screenshot has its picture: its view shows, and no spinner does.
wait_screenshot_shown() {
  local tag=$1 n
  for n in $(seq 200); do
    local file="$work/$tag-$n.json"
    echo "frames 10" >&3
    dump "$file" || { echo "the app stopped" >&2; return 1; }
    if grep -q '"name":"Screenshot_' "$file" &&
       ! grep -q '"name":"ScreenshotLoadingElement","path":"[^"]*","canvas":"[^"]*","sortingOrder":[-0-9]*,"active":true' "$file"; then
      return 0
    fi
    sleep 0.1
  done
  echo "the screenshot never showed ($tag)" >&2
  return 1
}

measure() {
  local name=$1 swipes=$2
  nginx_start "$work/buckets/$name"
  mkfifo "$work/$name.fifo"
  "$app" --headless --record-shell --bucket-url "$NGINX_URL" --cache-dir "$work/$name-cache" \
    --data-dir "$work/$name-data" --log-file "$work/$name.log" --automation - \
    <"$work/$name.fifo" >"$work/$name.out" 2>&1 &
  app_pid=$!
  exec 3>"$work/$name.fifo"
  printf 'wait AcceptButton 60\ntap AcceptButton\nwait ToAddonsButton 60\nframes 120\n' >&3
  dump "$work/$name-menu.json" || { cat "$work/$name.out" >&2; return 1; }
  sleep 1
  local rest
  rest=$(kib "$app_pid" VmRSS)
  echo 5 >"/proc/$app_pid/clear_refs"
  printf 'tap ToAddonsButton\nwait AddonsListCard_0 60\nframes 30\ntap AddonsListCard_0\n' >&3
  printf 'wait RewardButton 60\nframes 30\n' >&3
  wait_screenshot_shown "$name-open"
  local i
  for i in $(seq "$swipes"); do
    printf 'drag ImagesScrollRect -300 0\nframes 60\n' >&3
    wait_screenshot_shown "$name-next-$i"
  done
  for i in $(seq "$swipes"); do
    printf 'drag ImagesScrollRect 300 0\nframes 60\n' >&3
    wait_screenshot_shown "$name-back-$i"
  done
  printf 'frames 120\n' >&3
  dump "$work/$name-end.json"
  local peak now requests
  peak=$(kib "$app_pid" VmHWM)
  now=$(kib "$app_pid" VmRSS)
  echo "quit" >&3
  exec 3>&-
  wait "$app_pid" || true
  app_pid=""
  nginx_stop
  requests=$(find "$work/$name-cache" -path '*/scr/*' -type f | wc -l)
  echo "figure item_page_rest_mb_$name $((rest / 1024)) MB"
  echo "figure item_page_after_mb_$name $(((now - rest) / 1024)) MB"
  echo "figure item_page_screenshot_files_$name $requests files"
  echo "figure item_page_peak_mb_$name $(((peak - rest) / 1024)) MB"
  eval "peak_$name=$(((peak - rest) / 1024))"
}

measure copies 0
measure large 5
headline=$peak_copies
[ "$peak_large" -gt "$headline" ] && headline=$peak_large
echo "figure item_page_peak_mb $headline MB"

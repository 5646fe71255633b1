#!/usr/bin/env bash
# The real app at rest: the sample bucket served by nginx on loopback, the app brought to the
# main menu by its automation input and then left alone for 10 s, headless and in a 540×960
# window under Xvfb. Measured: CPU time (utime + stime from /proc/PID/stat) as percent of one
# core, and frames run per second (the automation dump's frame counter, read before and after;
# the frame that runs the second dump is not counted). The consent page, and the addons list
# after it was dragged, are measured the same way for 5 s each. Peer, in the same run and at
# the same time: a small SDL program that opens a window and waits on SDL_WaitEvent
# (bench/idle_peer), headless and under the same Xvfb. Also: frames presented per second while
# the addons list is dragged in the window (six drags of 700 px, back and forth).
# Headline last: frames per second at rest on the main menu (the larger of the two).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/nginx.sh
export SDL_AUDIODRIVER=dummy
export ADDON_ASSETS_DIR="${ADDON_ASSETS_DIR:-$PWD/assets}"
build="${BENCH_BUILD_DIR:-build}"
app="$build/addon-catalogue"
peer="$build/bench/bench_idle_peer"
make_bucket="$build/tools/make_sample_bucket/make-sample-bucket"
rest_seconds=10
consent_seconds=5
ticks_per_second=$(getconf CLK_TCK)

work=$(mktemp -d /tmp/bench-idle.XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  nginx_stop
  rm -rf "$work"
}
trap cleanup EXIT

"$make_bucket" --out "$work/bucket" >"$work/make-bucket.log" 2>&1
nginx_start "$work/bucket"
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -1 "$work/display")"

# CPU ticks (user + system) a process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
percent() { awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
wait_for_file() {
  local i
  for i in $(seq 1200); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  echo "no $1 within 60 s" >&2
  return 1
}
dump_value() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"; }

# start_app MODE: the app headless or in the window, reading its automation from a pipe; sets
# app_pid and app_input (the pipe's file descriptor).
start_app() {
  local mode=$1 fifo="$work/$1.fifo"
  local -a options=(--bucket-url "$NGINX_URL" --data-dir "$work/$mode-data" --cache-dir
    "$work/$mode-cache" --log-file "$work/$mode.log" --automation -)
  mkfifo "$fifo"
  if [ "$mode" = headless ]; then
    SDL_VIDEODRIVER=offscreen "$app" --headless "${options[@]}" <"$fifo" >"$work/$mode.out" 2>&1 &
  else
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$app" "${options[@]}" <"$fifo" >"$work/$mode.out" 2>&1 &
  fi
  app_pid=$!
  pids+=("$app_pid")
  exec {app_input}>"$fifo"
}

# measure_rest NAME SECONDS EXPECTED: sets rest_cpu (percent) and rest_fps for the app at rest
# on the page that shows the object named EXPECTED.
measure_rest() {
  local name=$1 seconds=$2 expected=$3 before after first last
  echo "dump $work/$name-a.json" >&"$app_input"
  wait_for_file "$work/$name-a.json"
  before=$(cpu_ticks "$app_pid")
  sleep "$seconds"
  after=$(cpu_ticks "$app_pid")
  echo "dump $work/$name-b.json" >&"$app_input"
  wait_for_file "$work/$name-b.json"
  # At rest where it should be: the page's button is in both dumps.
  if ! grep -q "\"$expected\"" "$work/$name-a.json" || ! grep -q "\"$expected\"" "$work/$name-b.json"; then
    echo "$name: '$expected' is not on screen at rest" >&2
    exit 1
  fi
  first=$(dump_value "$work/$name-a.json" frame)
  last=$(dump_value "$work/$name-b.json" frame)
  rest_cpu=$(percent $((after - before)) "$seconds")
  rest_fps=$(awk -v f=$((last - first - 1)) -v s="$seconds" 'BEGIN { printf "%.2f", f / s }')
}

# start_peer MODE: sets peer_pid.
start_peer() {
  if [ "$1" = headless ]; then
    SDL_VIDEODRIVER=offscreen "$peer" &
  else
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$peer" &
  fi
  peer_pid=$!
  pids+=("$peer_pid")
}

to_menu="wait AcceptButton 30
tap AcceptButton
wait ToAddonsButton 60
frames 30"

# Headless: the main menu at rest, the headless peer beside it.
start_app headless
start_peer headless
printf '%s\n' "$to_menu" >&"$app_input"
sleep 1
peer_before=$(cpu_ticks "$peer_pid")
measure_rest headless-menu "$rest_seconds" ToAddonsButton
peer_after=$(cpu_ticks "$peer_pid")
headless_cpu=$rest_cpu
headless_fps=$rest_fps
peer_headless_cpu=$(percent $((peer_after - peer_before)) "$rest_seconds")
echo quit >&"$app_input"
exec {app_input}>&-
wait "$app_pid" || true
kill "$peer_pid" && wait "$peer_pid" || true

# In the window: the consent page, then the main menu at rest with the window peer beside it,
# then the list dragged.
start_app window
start_peer window
printf 'wait AcceptButton 30\nframes 30\n' >&"$app_input"
sleep 1
measure_rest window-consent "$consent_seconds" AcceptButton
consent_cpu=$rest_cpu
consent_fps=$rest_fps
printf '%s\n' "tap AcceptButton
wait ToAddonsButton 60
frames 30" >&"$app_input"
sleep 1
peer_before=$(cpu_ticks "$peer_pid")
measure_rest window-menu "$rest_seconds" ToAddonsButton
peer_after=$(cpu_ticks "$peer_pid")
window_cpu=$rest_cpu
window_fps=$rest_fps
peer_window_cpu=$(percent $((peer_after - peer_before)) "$rest_seconds")

printf '%s\n' "tap ToAddonsButton" "wait AddonsListCard_0 20" "frames 60" \
  "dump $work/scroll-a.json" "drag AddonsScrollRect 0 700" "drag AddonsScrollRect 0 -700" \
  "drag AddonsScrollRect 0 700" "drag AddonsScrollRect 0 -700" "drag AddonsScrollRect 0 700" \
  "drag AddonsScrollRect 0 -700" "dump $work/scroll-b.json" >&"$app_input"
wait_for_file "$work/scroll-b.json"
scroll_fps=$(python3 - "$work/scroll-a.json" "$work/scroll-b.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
print("%.1f" % ((b["presented"] - a["presented"]) / (b["time"] - a["time"])))
PY
)
# The list at rest once its glide is over.
printf 'frames 120\n' >&"$app_input"
sleep 1
measure_rest window-list "$consent_seconds" AddonsScrollRect
list_cpu=$rest_cpu
list_fps=$rest_fps
echo quit >&"$app_input"
exec {app_input}>&-
wait "$app_pid" || true
kill "$peer_pid" && wait "$peer_pid" || true

echo "figure idle_peer_cpu_percent_headless $peer_headless_cpu %"
echo "figure idle_peer_cpu_percent_window $peer_window_cpu %"
echo "figure idle_consent_cpu_percent_window $consent_cpu %"
echo "figure idle_consent_frames_per_second_window $consent_fps frames/s"
echo "figure idle_list_cpu_percent_window $list_cpu %"
echo "figure idle_list_frames_per_second_window $list_fps frames/s"
echo "figure list_scroll_frames_per_second_window $scroll_fps frames/s"
echo "figure idle_frames_per_second_headless $headless_fps frames/s"
echo "figure idle_frames_per_second_window $window_fps frames/s"
echo "figure idle_cpu_percent_window $window_cpu %"
echo "figure idle_cpu_percent_headless $headless_cpu %"
echo "figure idle_frames_per_second $(awk -v a="$headless_fps" -v b="$window_fps" 'BEGIN { printf "%.2f", (a > b) ? a : b }') frames/s"

#!/usr/bin/env bash
# 200 small files (20 KB each) through FileLoader from nginx on loopback, all started in one
# frame, against the same files fetched by curl --parallel in the same run. Figures: the median
# of 5 runs each; small_files_ratio is ours / curl by throughput (curl's time / ours). Ours is
# timed inside its process, so curl's process start (a curl run that reads an empty local file,
# measured in the same run) is taken off its time.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/nginx.sh

count=200
repeat=5
work=$(mktemp -d /tmp/bench-small-files.XXXXXX)
cleanup() { nginx_stop; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/bucket/v12/small"
for i in $(seq 0 $((count - 1))); do
  head -c 20480 /dev/urandom >"$work/bucket/v12/small/$(printf '%03d' "$i").bin"
done
nginx_start "$work/bucket"
trap cleanup EXIT

config="$work/curl.conf"
: >"$config"
for i in $(seq 0 $((count - 1))); do
  name=$(printf '%03d' "$i")
  printf 'url = "%s/v12/small/%s.bin"\noutput = "%s/curl/%s.bin"\n' "$NGINX_URL" "$name" "$work" "$name" >>"$config"
done

curl_times=()
for _ in $(seq "$repeat"); do
  rm -rf "$work/curl"
  start=$(date +%s%N)
  curl --parallel --silent --no-progress-meter --fail --create-dirs -K "$config"
  end=$(date +%s%N)
  curl_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')")
done
startup_times=()
for _ in $(seq "$repeat"); do
  start=$(date +%s%N)
  curl --silent --no-progress-meter --fail -o /dev/null file:///dev/null
  end=$(date +%s%N)
  startup_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')")
done
startup_seconds=$(printf '%s\n' "${startup_times[@]}" | sort -g | sed -n "$(( (repeat + 1) / 2 ))p")
curl_process_seconds=$(printf '%s\n' "${curl_times[@]}" | sort -g | sed -n "$(( (repeat + 1) / 2 ))p")
curl_seconds=$(awk -v a="$curl_process_seconds" -v b="$startup_seconds" 'BEGIN { printf "%.6f", a - b }')
[ "$(ls "$work/curl" | wc -l)" -eq "$count" ] || { echo "curl fetched too few files" >&2; exit 1; }

ours=$("${BENCH_BUILD_DIR:-build}"/bench/bench_small_files "$NGINX_URL" v12/small "$count" "$repeat" "$work/cache")
paced_seconds=$(echo "$ours" | awk '/^paced/ { sub("seconds=", "", $2); print $2 }')
paced_frames=$(echo "$ours" | awk '/^paced/ { sub("frames=", "", $3); print $3 }')
unpaced_seconds=$(echo "$ours" | awk '/^unpaced/ { sub("seconds=", "", $2); print $2 }')
unpaced_frames=$(echo "$ours" | awk '/^unpaced/ { sub("frames=", "", $3); print $3 }')

mb=$(awk -v n="$count" 'BEGIN { printf "%.3f", n * 20480 / 1e6 }')
echo "figure small_files_curl_process_seconds $curl_process_seconds s"
echo "figure small_files_curl_startup_seconds $startup_seconds s"
echo "figure small_files_curl_seconds $curl_seconds s"
echo "figure small_files_curl_throughput $(awk -v m="$mb" -v s="$curl_seconds" 'BEGIN { printf "%.1f", m / s }') MB/s"
echo "figure small_files_unpaced_seconds $unpaced_seconds s"
echo "figure small_files_unpaced_frames $unpaced_frames frames"
echo "figure small_files_unpaced_ratio $(awk -v c="$curl_seconds" -v o="$unpaced_seconds" 'BEGIN { printf "%.2f", c / o }') ratio"
echo "figure small_files_seconds $paced_seconds s"
echo "figure small_files_throughput $(awk -v m="$mb" -v s="$paced_seconds" 'BEGIN { printf "%.1f", m / s }') MB/s"
echo "figure small_files_frames $paced_frames frames"
echo "figure small_files_ratio $(awk -v c="$curl_seconds" -v o="$paced_seconds" 'BEGIN { printf "%.2f", c / o }') ratio"

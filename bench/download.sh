#!/usr/bin/env bash
# Download throughput of the engine's web request against the curl command line.
#
# A 256 MB file is served by nginx on loopback (its own configuration, a free port, everything
# in a temporary folder); both clients fetch it alternately, RUNS times each, into the same
# folder. Ours is polled by a 60-frames-per-second loop (bench_download). The figures are the
# median runs; download_ratio is ours / curl (goal: at least 0.95). The verified runs check the
# file's SHA-256: ours while it streams, against curl followed by sha256sum on the same file;
# download_verified_ratio (the headline) is that pair's time over ours (goal: at least 1.0).
# The resumed runs go through the item's own loader (bench_download_resume): cancelled once half
# the file has arrived, then loaded again; download_resume_saved_fraction is the bytes the second
# load did not fetch again (the file's size less what nginx logged sending it), over the size
# (goal: at least 0.49), and download_resume_cut_fraction is where the cancel landed.
#
#   bench/download.sh            (scripts/bench download builds first)
#   BUILD_DIR=build-x RUNS=7 SIZE_MB=512 bench/download.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
runs=${RUNS:-5}
size_mb=${SIZE_MB:-256}
program=$build_dir/bench/bench_download
resume_program=$build_dir/bench/bench_download_resume
for p in "$program" "$resume_program"; do
  [ -x "$p" ] || { echo "download.sh: $p is missing; build first" >&2; exit 2; }
done
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "download.sh: nginx is missing" >&2; exit 2; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d)
nginx_pid=""
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/www" "$work/temp" "$work/out"
chmod 755 "$work" "$work/www"
head -c "${size_mb}M" /dev/urandom > "$work/www/file.bin"

# Bytes a second of the first resumed request: a quarter of the file.
resume_rate=$(( size_mb * 1024 * 1024 / 4 ))
start_nginx() {
  local port=$1
  {
    # A master running as root would hand the workers to "nobody" by default.
    [ "$(id -u)" -eq 0 ] && echo "user root;"
    cat <<CONF
daemon off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log warn;
events { worker_connections 64; }
http {
  access_log off;
  log_format resume '\$status \$body_bytes_sent "\$http_range"';
  sendfile on;
  tcp_nopush on;
  default_type application/octet-stream;
  client_body_temp_path $work/temp/body;
  proxy_temp_path $work/temp/proxy;
  fastcgi_temp_path $work/temp/fastcgi;
  uwsgi_temp_path $work/temp/uwsgi;
  scgi_temp_path $work/temp/scgi;
  server {
    listen 127.0.0.1:$port;
    root $work/www;
    # The resumed runs' own path, logged: what each of their requests was sent.
    # The first (whole-file) request is slowed to a quarter of the file a second, so that the
    # cancel at half lands near it; the resumed request runs at full speed.
    location /resume/ {
      alias $work/www/;
      access_log $work/resume.log resume;
      if (\$http_range = "") {
        set \$limit_rate $resume_rate;
      }
    }
  }
}
CONF
  } > "$work/nginx.conf"
  "$nginx_bin" -p "$work" -c "$work/nginx.conf" 2>>"$work/error.log" &
  nginx_pid=$!
  for _ in $(seq 100); do
    curl -sf -o /dev/null -r 0-0 "http://127.0.0.1:$port/file.bin" 2>/dev/null && return 0
    kill -0 "$nginx_pid" 2>/dev/null || { nginx_pid=""; return 1; }
    sleep 0.05
  done
  return 1
}

# A free port: try random high ports until nginx binds one.
port=""
for _ in $(seq 20); do
  candidate=$((20000 + RANDOM % 40000))
  if start_nginx "$candidate"; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "download.sh: nginx did not start" >&2; cat "$work/error.log" >&2; exit 1; }
url="http://127.0.0.1:$port/file.bin"
bytes=$(stat -c %s "$work/www/file.bin")
sha=$(sha256sum "$work/www/file.bin" | cut -d' ' -f1)

curl_times=()
our_times=()
curl_verified_times=()
our_verified_times=()
poll_max=0
for run in $(seq "$runs"); do
  rm -f "$work/out/curl.bin"
  t=$(curl -s -o "$work/out/curl.bin" -w '%{time_total}' "$url")
  [ "$(stat -c %s "$work/out/curl.bin")" -eq "$bytes" ] || { echo "curl run $run was short" >&2; exit 1; }
  curl_times+=("$t")
  rm -f "$work/out/curl.bin"

  line=$("$program" "$url" "$work/out/ours.bin")
  cmp -s "$work/www/file.bin" "$work/out/ours.bin" || { echo "our run $run differs from the source" >&2; exit 1; }
  rm -f "$work/out/ours.bin"
  our_times+=("$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$line")")
  p=$(sed -n 's/.*poll_max_us=\([0-9.]*\).*/\1/p' <<<"$line")
  poll_max=$(awk -v a="$poll_max" -v b="$p" 'BEGIN { print (b > a) ? b : a }')
  echo "run $run: curl ${curl_times[-1]} s, web request ${our_times[-1]} s ($line)" >&2

  # Verified: curl then sha256sum of what it wrote, against ours hashing while it streams.
  rm -f "$work/out/curl.bin"
  start=$(date +%s%N)
  curl -s -o "$work/out/curl.bin" "$url"
  got=$(sha256sum "$work/out/curl.bin" | cut -d' ' -f1)
  end=$(date +%s%N)
  [ "$got" = "$sha" ] || { echo "curl verified run $run differs" >&2; exit 1; }
  curl_verified_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')")
  rm -f "$work/out/curl.bin"
  start=$(date +%s%N)
  "$program" "$url" "$work/out/ours.bin" "$sha" "$bytes" >/dev/null
  end=$(date +%s%N)
  our_verified_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')")
  cmp -s "$work/www/file.bin" "$work/out/ours.bin" || { echo "our verified run $run differs" >&2; exit 1; }
  rm -f "$work/out/ours.bin"
  echo "run $run verified: curl+sha256sum ${curl_verified_times[-1]} s, web request ${our_verified_times[-1]} s" >&2
done

# Resumed: cancelled at half, then the rest.
saved_fractions=()
cut_fractions=()
for run in $(seq "$runs"); do
  : > "$work/resume.log"
  line=$("$resume_program" "http://127.0.0.1:$port/resume" file.bin "$work/resume-cache" "$bytes" "$sha")
  cmp -s "$work/www/file.bin" "$work/resume-cache/FillData/file.bin" || { echo "resumed run $run differs from the source" >&2; exit 1; }
  kept=$(sed -n 's/.*kept=\([0-9]*\).*/\1/p' <<<"$line")
  # nginx writes a line when a request ends; the resumed one asked for a range.
  for _ in $(seq 100); do grep -q '"bytes=' "$work/resume.log" && break; sleep 0.05; done
  second=$(grep '"bytes=' "$work/resume.log" | tail -1 || true)
  [ "$(cut -d' ' -f1 <<<"$second")" = 206 ] || { echo "resumed run $run was not a 206: $second" >&2; exit 1; }
  sent=$(cut -d' ' -f2 <<<"$second")
  saved_fractions+=("$(awk -v b="$bytes" -v s="$sent" 'BEGIN { printf "%.6f", (b - s) / b }')")
  cut_fractions+=("$(awk -v b="$bytes" -v k="$kept" 'BEGIN { printf "%.6f", k / b }')")
  echo "run $run resumed: kept $kept of $bytes bytes, the second load was sent $sent ($second)" >&2
  rm -rf "$work/resume-cache"
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
curl_s=$(median "${curl_times[@]}")
ours_s=$(median "${our_times[@]}")
curl_verified_s=$(median "${curl_verified_times[@]}")
ours_verified_s=$(median "${our_verified_times[@]}")
saved=$(median "${saved_fractions[@]}")
cut=$(median "${cut_fractions[@]}")
awk -v b="$bytes" -v c="$curl_s" -v o="$ours_s" -v p="$poll_max" \
    -v cv="$curl_verified_s" -v ov="$ours_verified_s" -v sv="$saved" -v ct="$cut" 'BEGIN {
  mb = b / 1e6
  printf "figure curl_mb_per_s %.0f MB/s\n", mb / c
  printf "figure web_request_mb_per_s %.0f MB/s\n", mb / o
  printf "figure web_request_poll_max_us %.1f us\n", p
  printf "figure download_ratio %.3f ratio\n", c / o
  printf "figure curl_sha256sum_seconds %.3f s\n", cv
  printf "figure web_request_verified_seconds %.3f s\n", ov
  printf "figure download_resume_cut_fraction %.3f fraction\n", ct
  printf "figure download_resume_saved_fraction %.3f fraction\n", sv
  printf "figure download_verified_ratio %.3f ratio\n", cv / ov
}'

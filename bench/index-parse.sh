#!/usr/bin/env bash
# Catalogue index parse and shuffle (1,000 / 10,000 / 100,000 entries) against nlohmann-json and
# against simdjson's bare parse, in MB/s; then the app's own read of the 100,000-entry index file
# (read, UTF-8 check, parse, shuffle) warm beside simdjson's bare load and parse, and last, the
# headline: that read done once, cold, as at app start.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BENCH_BUILD_DIR:-build}"/bench/bench_index_parse --benchmark_min_time=0.5 "$@"

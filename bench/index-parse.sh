#!/usr/bin/env bash
# Catalogue index parse and shuffle (1,000 / 10,000 / 100,000 entries) against nlohmann-json and
# against simdjson's bare parse; figures in MB/s, then the two ratios at 100,000 entries.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BENCH_BUILD_DIR:-build}"/bench/bench_index_parse --benchmark_min_time=0.5 "$@"

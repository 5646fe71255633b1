#!/usr/bin/env bash
# In-app search over 100,000 items in four languages (names from the sample generator): index
# build time, and keystroke-to-results time of typed queries of 1 to 12 letters with typos,
# beside a plain scan of every name with the same word matcher.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BENCH_BUILD_DIR:-build}"/bench/bench_search "$@"

#!/usr/bin/env bash
# One headless 540×960 frame of 60 pictures and 20 labels: text unchanged vs changing (median ms).
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/bench/bench_ui_frame "$@"

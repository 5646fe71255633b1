#!/usr/bin/env bash
# One headless 540×960 frame of 60 pictures and 20 labels: text unchanged vs changing (median ms),
# drawn directly and as a widget page through the frame loop (layout, raycast, UI drawing); the
# widget page's unchanged frame both drawn in full and left undrawn, as nothing visible changed.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/bench/bench_ui_frame "$@"

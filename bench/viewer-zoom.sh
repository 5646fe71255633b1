#!/usr/bin/env bash
# The screenshot viewer zooming a 1920×1080 picture on a 540×960 headless screen through the frame
# loop, 1× to 4× and back: 95th-percentile frame (ms) against the 60 Hz budget, beside the same
# scene still and a 640×360 picture zooming.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/bench/bench_viewer_zoom "$@"

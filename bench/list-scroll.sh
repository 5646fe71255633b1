#!/usr/bin/env bash
# A recycling list of 100,000 plain cards, headless at 540×960, flung top to bottom and back with
# the automation drag (peer: the same with 100 cards): per-frame list step (checker, attach or
# detach, layout) at p50/p99 in ms, cards created, attaches/detaches per frame, frames with a gap,
# resident memory growth from 100 to 100,000 records beyond the records themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec build/bench/bench_list_scroll "$@"

#!/usr/bin/env bash
# Per-frame costs of the scene: component walk (peer: plain virtual calls), 1000 sequences,
# resizing and moving a 5000-object list (figures in microseconds per frame).
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/bench/bench_scene_frame --benchmark_min_time=0.2 "$@"

#!/usr/bin/env bash
# Per-operation costs of tasks, timers, worker hops and events (figures in ns).
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/bench/bench_core_tasks --benchmark_min_time=0.2 "$@"

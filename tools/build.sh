#!/usr/bin/env bash
# Configures and builds the whole project (engine, game, tools, demo assets,
# tests, benchmarks) into build/ of the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="${QM_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
# QM_JOBS limits parallel compile jobs (several checkouts building at once).
cmake --build "$build" ${QM_JOBS:+-j "$QM_JOBS"} -- -k 0

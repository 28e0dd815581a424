#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# Tests that listen to real-time audio or run the whole program (whose
# software renderer takes every core) run one at a time after the rest, so
# neither starves the other's sound thread.
ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE "audio|integration"
ctest --output-on-failure -j 1 --timeout 300 -L "audio|integration"

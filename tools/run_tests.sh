#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# Tests that listen to real-time audio or run the whole program get the
# machine nearly to themselves, so a busy build host cannot starve them.
ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE "audio|integration"
ctest --output-on-failure -j 2 --timeout 300 -L "audio|integration"

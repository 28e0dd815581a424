#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
ctest --output-on-failure -j "$(nproc)" --timeout 300

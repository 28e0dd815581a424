#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on the demo content.
# Without a display the game runs under a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./hoagame "$@"
fi
exec ./hoagame "$@"

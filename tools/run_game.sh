#!/usr/bin/env bash
# Installs what is missing, builds the game (the program and its demo
# assets only, not the tests) and runs it on the demo content.
# Without a display the game runs under a virtual X server, where nobody
# sees it: it says so, and its frames can be kept with QM_TEST_SNAPSHOT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
QM_TARGETS="hoagame demo_assets" bash "$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run_game: no display here; the game runs under a virtual X server (xvfb-run), invisibly." \
       "Close it with Ctrl+C. On a desktop the same command opens its 1024x768 window." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./hoagame "$@"
fi
exec ./hoagame "$@"

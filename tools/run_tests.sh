#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
# Every task type, comic command and movie entry point is launched by the
# demo: a quick look at the sources before anything is built; a miss fails
# the run at its end, after the tests have had their say.
coverage=0
bash "$root/tools/demo_coverage.sh" --missing || coverage=1
# The game's folders include only folders below them (game/README.md).
layers=0
python3 "$root/tools/check_game_layers.py" "$root" || layers=1
bash "$root/tools/build.sh"
build="${QM_BUILD_DIR:-$root/build}"
cd "$build"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# Tests run side by side, one per core. Runs of the whole program draw only
# the frames their checks read, so the software renderer gets two threads
# each instead of one per core apiece.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
log="$build/Testing/run_tests.log"
mkdir -p "$build/Testing"
status=0
ctest --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || status=1
# Where the time went (awk reads to the end: nothing is cut off mid-pipe).
echo "The ten slowest tests:"
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+.* ([0-9.]+) sec$/\2 \1/p' "$log" | sort -rn |
  awk 'NR <= 10 {printf "  %8.1f s  %s\n", $1, $2}'
if [ $coverage -ne 0 ]; then
  echo "The demo never launches what tools/demo_coverage.sh lists above."
  status=1
fi
if [ $layers -ne 0 ]; then
  echo "A game folder includes a folder above it (tools/check_game_layers.py, above)."
  status=1
fi
exit $status

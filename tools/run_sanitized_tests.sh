#!/usr/bin/env bash
# Builds build-asan/ (AddressSanitizer + UndefinedBehaviorSanitizer), runs
# the unit and GL tests there and three whole-game runs of the sanitized
# game, then replays every fuzz corpus.
#   --tsan  instead: build-tsan/ (ThreadSanitizer) and the unit and GL tests
# Only what runs is built: the unit and GL tests, the game and its three
# runs (and the fuzz replay programs). The demo assets they read are the normal build's, made first
# when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
assets="$root/build/bin/assets"
QM_TARGETS=demo_assets bash "$root/tools/build.sh"
if [ "${1:-}" = "--tsan" ]; then
  QM_TARGETS=unit_gl_tests bash "$root/tools/build.sh" --tsan -DQM_ASSETS_FROM="$assets"
  export TSAN_OPTIONS="suppressions=$root/tools/tsan.supp halt_on_error=1 second_deadlock_stack=1"
  cd "$root/build-tsan"
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -L "unit|gl"
  exit 0
fi
QM_TARGETS="unit_gl_tests sanitized_game_runs fuzz_targets" bash "$root/tools/build.sh" --asan -DQM_ASSETS_FROM="$assets"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$root/build-asan"
# The unit tests are checked for leaks too (what system libraries keep is
# listed in lsan.supp). The GL tests are not: the GL driver is unloaded
# before the leak check, so what it keeps cannot be told from ours.
ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -L unit
ASAN_OPTIONS="detect_leaks=0:detect_stack_use_after_return=1" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -L gl
# The game itself, sanitized, on the story road, a continued saved game and
# the bonus chapter (not checked for leaks, as the GL tests). A report in
# the game's output fails its test (see tests/platform/game_run_fixture.h).
runs='StoryRun\.ProfilesSavedGamesAndContinuingThroughFourStarts'
runs+='|PlayerFilesRun\.(ASavedGameRunsNoCodeWhenContinued|SavedNumbersOutOfRangeAreRefusedWhenRead)'
runs+='|BonusRun\.TheBonusChapterIsPlayedFromTheBonusMenuToItsEnd'
LP_NUM_THREADS=2 ASAN_OPTIONS="detect_leaks=0:detect_stack_use_after_return=1" \
  ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 1800 -R "^($runs)\$"
QM_BUILD_DIR="$root/build-asan" QM_SEED_ASSETS="$assets" bash "$root/tools/fuzz.sh" --replay

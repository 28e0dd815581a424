#!/usr/bin/env bash
# Configures and builds the whole project (engine, game, tools, demo assets,
# tests, benchmarks) into build/ of the checkout.
#   --asan   AddressSanitizer + UndefinedBehaviorSanitizer, into build-asan/
#   --tsan   ThreadSanitizer, into build-tsan/ (tests read tools/tsan.supp)
#   --fuzz   clang, AddressSanitizer and the libFuzzer targets, into build-fuzz/
# Further arguments go to CMake at the first configuration.
#   QM_TARGETS="a b"  builds only those targets
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
flavour=""
case "${1:-}" in
  --asan|--tsan|--fuzz) flavour="${1#--}"; shift ;;
esac
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$flavour" in
  asan) options+=(-DQM_SANITIZE=address -DQM_BENCH=OFF -DQM_SHARED_LIBS=ON) ;;
  tsan) options+=(-DQM_SANITIZE=thread -DQM_BENCH=OFF -DQM_SHARED_LIBS=ON) ;;
  fuzz) options+=(-DQM_SANITIZE=address -DQM_BENCH=OFF -DQM_TESTS=OFF -DQM_FUZZ=ON
                  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
esac
build="${QM_BUILD_DIR:-$root/build${flavour:+-$flavour}}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "${options[@]}" "$@"
fi
# QM_JOBS limits parallel compile jobs (several checkouts building at once);
# QM_TARGETS builds only those targets instead of all.
cmake --build "$build" ${QM_JOBS:+-j "$QM_JOBS"} ${QM_TARGETS:+--target $QM_TARGETS} -- -k 0

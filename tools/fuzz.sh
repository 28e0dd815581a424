#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/): one per reader of outside data.
#
#   tools/fuzz.sh [--time SECONDS] [target...]
#       builds build-fuzz/ (clang, AddressSanitizer + UndefinedBehavior-
#       Sanitizer, libFuzzer) and fuzzes each target (all by default) for
#       SECONDS (default 60), one after the other. The corpora grow in
#       build-fuzz/corpus/<target>, seeded from the generated demo assets;
#       inputs that crash are left in build-fuzz/findings/<target>.
#       QM_FUZZ_JOBS targets run side by side (default 1).
#   tools/fuzz.sh --replay [target...]
#       runs each target once over its seed corpus and its grown corpus (if
#       any) with the replay programs of a built tree (QM_BUILD_DIR, else
#       build-asan/, else build/): what CI does, a few seconds.
#   tools/fuzz.sh --list
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets_all=(pack zxml xml string_table cipher png jpeg jpeg2000 ogg theora p3d animation vector_font particles
             prefs hiscores metrics game_xml scene saved_game collada)
mode=fuzz
seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --replay) mode=replay; shift ;;
    --list) printf '%s\n' "${targets_all[@]}"; exit 0 ;;
    *) break ;;
  esac
done
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${targets_all[@]}")

# Seeds: files of the generated assets (and the demo sources) that the
# target reads; targets whose first byte chooses a reader get it prefixed.
seed() {
  local target="$1" assets="$2" out="$3"
  mkdir -p "$out"
  local -a files=()
  case "$target" in
    pack) files=("$assets"/*.qmp) ;;
    xml|metrics) mapfile -t files < <(find "$assets" "$root/demo" -name '*.xml' | head -40) ;;
    zxml) for f in $(find "$assets" "$root/demo" -name '*.xml' | head -40); do
            { printf '\0'; cat "$f"; } > "$out/$(basename "$f")"; done ;;
    string_table) mapfile -t files < <(find "$root/demo" "$assets" -iname '*string*.xml') ;;
    cipher) printf 'Zm9vYmFyYmF6cXV4' > "$out/text"; printf 'abc' > "$out/short" ;;
    png) mapfile -t files < <(find "$assets" -name '*.png' -size -40k | head -20) ;;
    jpeg) mapfile -t files < <(find "$assets" "$root/build/fixtures" -name '*.jpg' 2>/dev/null) ;;
    jpeg2000) mapfile -t files < <(find "$assets" -name '*.jp2' -o -name '*.jpc') ;;
    ogg) mapfile -t files < <(find "$assets" -name '*.ogg') ;;
    theora) mapfile -t files < <(find "$assets" -name '*.ogv') ;;
    p3d) mapfile -t files < <(find "$assets" -name '*.p3d') ;;
    collada) mapfile -t files < <(find "$assets" -name '*.dae') ;;
    scene) files=("$root/demo/assets/chapters"/*/*.xml) ;;
    saved_game) files=("$root/fuzz/seeds/saved_game"/*.xml) ;;
    vector_font) mapfile -t files < <(find "$assets" -name '*.mvec') ;;
    particles) mapfile -t files < <(find "$assets" -name '*.lua' | head -20) ;;
    prefs) rm -f "$out/prefsdb.dat"; python3 - "$out/prefsdb.dat" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);
CREATE TABLE install(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE);
CREATE TABLE install_globals(install INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, PRIMARY KEY(install, key));
CREATE TABLE install_users(id INTEGER PRIMARY KEY AUTOINCREMENT, install INTEGER NOT NULL);
CREATE INDEX install_users_by_install ON install_users(install, id);
CREATE TABLE install_users_user(user INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, PRIMARY KEY(user, key));
INSERT INTO install(key) VALUES('unknown');
INSERT INTO install_users(install) VALUES(1);
INSERT INTO install_globals VALUES(1, 'curuser', x'0011223344556677');
INSERT INTO install_users_user VALUES(1, 'name', x'8899aabbccddeeff');
""")
db.commit()
PY
      ;;
    hiscores) printf 'QMHS\0\0\0\0' > "$out/header"
      # The first byte chooses the plain text, sealed by the target.
      printf '\0<?xml version="1.0"?>\n<user player="1" name="Ann" pass=""/><score name="main"><row rank="1" score="90" name="Ann" guid="g" gameData="" version="1" submit="0"/></score><medals user="1"><medal medalname="first" type="t" mode="m" gameData="" submit="1"/></medals>' > "$out/plain" ;;
    animation) for f in $(find "$assets" -path '*cursor*' -name '*.xml'); do
                 { printf '\0'; cat "$f"; } > "$out/$(basename "$f")"; done ;;
    game_xml) local n=0
      for pair in "0:gamemap.xml" "1:resources.xml" "1:resources_ch1.xml" "2:sound.xml" "3:movies.xml"; do
        local f="$assets/${pair#*:}"
        [ -f "$f" ] && { printf "\\x0${pair%%:*}"; cat "$f"; } > "$out/$n" && n=$((n + 1))
      done ;;
  esac
  for f in "${files[@]}"; do [ -f "$f" ] && cp "$f" "$out/" ; done
  # Inputs that once failed, kept as hexadecimal text.
  for f in "$root/fuzz/regressions/$target"/*.hex; do
    [ -f "$f" ] && python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(open(sys.argv[1]).read()))' "$f" \
      > "$out/regression-$(basename "$f" .hex)"
  done
  return 0
}

if [ "$mode" = replay ]; then
  build="${QM_BUILD_DIR:-}"
  if [ -z "$build" ]; then
    build="$root/build-asan"
    [ -d "$build/fuzz" ] || build="$root/build"
  fi
  assets="${QM_SEED_ASSETS:-$build/bin/assets}"
  status=0
  for t in "${targets[@]}"; do
    dir="$build/fuzz-seeds/$t"
    rm -rf "$dir"
    seed "$t" "$assets" "$dir"
    corpora=("$dir")
    [ -d "$root/build-fuzz/corpus/$t" ] && corpora+=("$root/build-fuzz/corpus/$t")
    # Some input of the seeds must reach the target's reader; these three
    # are known not to yet (their seeds are refused before the reader: a
    # cursor without its picture, cipher text the key did not make, a
    # preferences database without its signature).
    require=(--require-reached)
    case "$t" in animation|cipher|prefs) require=() ;; esac
    "$build/fuzz/fuzz_$t" "${require[@]}" "${corpora[@]}" > "$build/fuzz-seeds/$t.out" 2> "$build/fuzz-seeds/$t.log" || {
      echo "fuzz replay: $t failed; see $build/fuzz-seeds/$t.log"; tail -30 "$build/fuzz-seeds/$t.log"; status=1; }
    sed "s|^.*/|fuzz replay: |" "$build/fuzz-seeds/$t.out"
  done
  [ $status -eq 0 ] && echo "fuzz replay: ${#targets[@]} targets, no failure"
  exit $status
fi

bash "$root/tools/setup.sh" --fuzz
QM_JOBS="${QM_JOBS:-3}" bash "$root/tools/build.sh" --fuzz
build="$root/build-fuzz"
assets="${QM_SEED_ASSETS:-$root/build/bin/assets}"
[ -d "$assets" ] || assets="$build/bin/assets"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run_one() {
  local t="$1"
  local corpus="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  seed "$t" "$assets" "$corpus" || echo "fuzz: $t: seeding failed; fuzzing what the corpus holds"
  # The engine logs each damaged input on stderr: closed for speed, the
  # sanitizer reports still reach the log.
  local result="ok"
  "$build/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=262144 -close_fd_mask=2 -artifact_prefix="$findings/" -print_final_stats=1 \
    > "$build/findings/$t.log" 2>&1 || result="FINDING (see $build/findings/$t.log)"
  local runs units
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/findings/$t.log")
  units=$(ls "$corpus" | wc -l)
  echo "fuzz: $t ${seconds}s: ${runs:-?} inputs, corpus $units files, $result"
}
# Targets run side by side, QM_FUZZ_JOBS at a time (default 1).
jobs="${QM_FUZZ_JOBS:-1}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
done
wait

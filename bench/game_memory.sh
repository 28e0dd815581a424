#!/usr/bin/env bash
# The game's start-up and memory on the virtual clock, offscreen: peak
# resident memory and first frame at the title screen (TITLE_MS of game time,
# default 25 s: its pictures and music have all loaded), and peak resident
# memory after ten minutes of play (the walk into the lantern
# hall, then a click somewhere in the scene every 700 ms).
# usage: bench/game_memory.sh [BIN]   (BIN: the build's bin folder, default build/bin)
# env: PLAY=0 measures the title screen only; TITLE_MS game time at the title;
#      TASKSET cores to run on, e.g. "2-7"
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${1:-$HERE/../build/bin}" && pwd)
TMP=$(mktemp -d /tmp/qm-game-memory-XXXXXX)
trap 'rm -rf "$TMP"' EXIT
PIN=()
[ -z "${TASKSET:-}" ] || PIN=(taskset -c "$TASKSET")

run() {  # name, events, arguments...
  local name=$1 events=$2
  shift 2
  (cd "$BIN" && env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy HOME="$TMP/$name" \
     XDG_DATA_HOME="$TMP/$name/data" QM_TEST_VIRTUAL_CLOCK=1 QM_TEST_REPORT=1 QM_TEST_EVENTS="$events" \
     "${PIN[@]}" /usr/bin/time -v ./hoagame "$@" > "$TMP/$name.log" 2>&1) || true
  local rss first
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$TMP/$name.log")
  first=$(sed -n 's/.*firstframems=\([0-9.]*\).*/\1/p' "$TMP/$name.log")
  echo "$name: peak resident $((rss / 1024)) MB, first frame ${first:-?} ms, $(grep -o 'gamems=[0-9]*' "$TMP/$name.log")"
}

run title "${TITLE_MS:-25000}:quit"
[ "${PLAY:-1}" = 1 ] || exit 0
# The walk into the hall (tests/game/hall_road.h), then play in the scene.
road="4000:down:512,288;4020:up:512,288;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;\
9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;\
10100:down:246,704;10200:move:300,600;10300:move:435,400;10400:up:435,400;11500:down:900,340;\
11520:up:900,340;14500:down:235,190;14520:up:235,190;14700:down:335,195;14720:up:335,195;\
14900:down:455,195;14920:up:455,195;15100:down:645,190;15120:up:645,190;15300:down:845,185;\
15320:up:845,185;15500:down:260,390;15520:up:260,390;15800:down:925,519;15820:up:925,519;\
15900:down:400,405;15920:up:400,405;16100:down:610,405;16120:up:610,405;16500:down:240,645;\
16520:up:240,645;16700:down:520,635;16720:up:520,635;16900:down:795,645;16920:up:795,645;\
16950:down:815,415;16970:up:815,415;18300:down:580,459;18320:up:580,459;19500:down:435,400;19520:up:435,400;"
play="$road"
x=97; y=131
for ((t = 22000; t < 600000; t += 700)); do
  x=$(( (x * 37 + 211) % 1000 + 12 )); y=$(( (y * 53 + 97) % 560 + 20 ))
  play+="$t:move:$x,$y;$((t + 20)):down:$x,$y;$((t + 40)):up:$x,$y;"
done
play+="600000:quit"
run play "$play" --menu

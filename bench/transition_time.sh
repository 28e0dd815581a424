#!/usr/bin/env bash
# Scene transitions on the real clock at a slow frame rate: the game walks
# the demo chapter's road to the study (the zoom into the shelf, the fade
# back) with its frame timer at FRAME_MS (default 50: 20 frames a second),
# offscreen, and each transition's length is set beside its length on the
# virtual clock at 60 Hz, the designed one.
# usage: bench/transition_time.sh [BIN]   (BIN: the build's bin folder, default build/bin)
# env: FRAME_MS; REPEAT (default 2) real-clock runs; TASKSET cores, e.g. "2-7"
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${1:-$HERE/../build/bin}" && pwd)
TMP=$(mktemp -d /tmp/qm-transition-time-XXXXXX)
trap 'rm -rf "$TMP"' EXIT
PIN=()
[ -z "${TASKSET:-}" ] || PIN=(taskset -c "$TASKSET")
# The walk of tests/game/hall_road.h up to the study, after the shelf.
road="4000:down:512,288;4020:up:512,288;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;\
9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;\
10100:down:246,704;10200:move:300,600;10300:move:435,400;10400:up:435,400;11500:down:900,340;\
11520:up:900,340;14500:down:235,190;14520:up:235,190;14700:down:335,195;14720:up:335,195;\
14900:down:455,195;14920:up:455,195;15300:down:845,185;15320:up:845,185;15500:down:260,390;15520:up:260,390;\
15800:down:925,519;15820:up:925,519;15900:down:400,405;15920:up:400,405;16100:down:610,405;16120:up:610,405;\
16930:down:645,190;16940:up:645,190;16950:down:815,415;16970:up:815,415;19500:quit"

run() {  # name, extra environment...
  local name=$1
  shift
  (cd "$BIN" && env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy HOME="$TMP/$name" \
     XDG_DATA_HOME="$TMP/$name/data" QM_TEST_TRACES=all QM_TEST_REPORT=1 QM_TEST_EVENTS="$road" "$@" \
     "${PIN[@]}" ./hoagame --menu > "$TMP/$name.log" 2>&1) || true
  echo "$name: $(grep -o "SceneTransition: .* took [0-9]* ms" "$TMP/$name.log" | sed 's/SceneTransition: //' | paste -sd ';' -)"
}

run design QM_TEST_VIRTUAL_CLOCK=1 QM_TEST_DRAW=needed
for ((i = 1; i <= ${REPEAT:-2}; i++)); do
  run "real$i" QM_TEST_FRAME_MS="${FRAME_MS:-50}"
  grep -o 'updates=[0-9]* draws=[0-9]* gamems=[0-9]*' "$TMP/real$i.log" | \
    awk -F'[= ]' '{ printf "  %.1f frames a second\n", $2 * 1000 / $6 }'
done

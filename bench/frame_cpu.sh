#!/usr/bin/env bash
# Main-thread CPU of gameplay frames on the virtual clock, offscreen (the
# test hooks' frame CPU report): the curio cabinet from the click that zooms
# into it, and the lantern hall with the pointer moving and clicking in it
# as a player's would; FRAMES frames each (default 900, 15 s of play).
# Prints median, p90 and p99 of each run, and how many of its frames were
# kept, drawn by parts and drawn whole; the two scenes alternate.
# usage: bench/frame_cpu.sh [BIN]   (BIN: the build's bin folder, default build/bin)
# env: REPEAT passes (default 3); FRAMES; TASKSET cores to run on, e.g. "2-7";
#      LOGS a folder that keeps each run's per-frame log (frame gamems cpums how)
#      WHOLE=1 draws every frame whole (what drawing by parts costs the main thread)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${1:-$HERE/../build/bin}" && pwd)
FRAMES=${FRAMES:-900}
REPEAT=${REPEAT:-3}
TMP=$(mktemp -d /tmp/qm-frame-cpu-XXXXXX)
trap 'rm -rf "$TMP"' EXIT
PIN=()
[ -z "${TASKSET:-}" ] || PIN=(taskset -c "$TASKSET")
[ -z "${LOGS:-}" ] || mkdir -p "$LOGS"

run() {  # name, first frame, events
  local name=$1 first=$2 events=$3
  local log="$TMP/$name.frames"
  [ -z "${LOGS:-}" ] || log="$LOGS/$name.frames"
  rm -f "$log"
  (cd "$BIN" && env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy HOME="$TMP/$name" \
     XDG_DATA_HOME="$TMP/$name/data" QM_TEST_VIRTUAL_CLOCK=1 QM_TEST_REPORT=1 QM_TEST_EVENTS="$events" \
     QM_TEST_FRAME_CPU="$first:$FRAMES" QM_TEST_FRAME_CPU_LOG="$log" QM_TEST_WHOLE_FRAMES="${WHOLE:-0}" \
     "${PIN[@]}" ./hoagame --menu > "$TMP/$name.log" 2>&1) || true
  rm -rf "${TMP:?}/$name"
  # How the measured frames were drawn: a change that makes frames whole
  # moves the main thread's figures as much as any cost of its own. A run
  # that ended before writing its log has none (an older log of LOGS is gone).
  local how
  how=$(awk '{ n[$4]++ } END { printf "kept %d, by parts %d, whole %d", n[0], n[1], n[2] + n[3] }' "$log" \
          2>/dev/null) || how="none logged"
  echo "$name: $(sed -n 's/.*qmtest: frames=\(.*\)/\1/p' "$TMP/$name.log") (frames $how)"
}

# New Game, the study's key and door (tests/game/hall_road.h), then the
# click that zooms into the cabinet at 11.5 s (frame 690 at 60 Hz).
study="4000:down:512,288;4020:up:512,288;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;\
9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;\
10100:down:246,704;10200:move:300,600;10300:move:435,400;10400:up:435,400;"
cabinet="${study}11500:down:900,340;11520:up:900,340;"
# The cabinet's things found, back to the study and into the hall (shown
# from about 21 s, frame 1260); measured from 22 s.
hall="${study}11500:down:900,340;11520:up:900,340;14500:down:235,190;14520:up:235,190;14700:down:335,195;\
14720:up:335,195;14900:down:455,195;14920:up:455,195;15300:down:845,185;15320:up:845,185;15500:down:260,390;\
15520:up:260,390;15800:down:925,519;15820:up:925,519;15900:down:400,405;15920:up:400,405;16100:down:610,405;\
16120:up:610,405;16930:down:645,190;16940:up:645,190;16950:down:815,415;16970:up:815,415;18300:down:580,459;\
18320:up:580,459;18800:down:580,459;18820:up:580,459;19500:down:435,400;19520:up:435,400;"
# In the hall: the pointer sweeps the scene (over its puzzles and doors,
# which light up under it) and clicks on the bare floor and wall every 1.4 s
# (a click on a puzzle would leave the hall).
end=$((22000 + FRAMES * 17 + 2000))
x=97; y=131
bare=(300,170 560,150 500,520 640,460)
for ((t = 22000, i = 0; t < end; t += 350, ++i)); do
  x=$(( (x * 37 + 211) % 1000 + 12 )); y=$(( (y * 53 + 97) % 560 + 20 ))
  hall+="$t:move:$x,$y;"
  (( i % 4 != 3 )) || { b=${bare[$(( i / 4 % 4 ))]}; hall+="$((t + 20)):down:$b;$((t + 40)):up:$b;"; }
done
cabinet+="$((11500 + FRAMES * 17 + 2000)):quit"
hall+="$end:quit"

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for pass in $(seq 1 "$REPEAT"); do
  echo "pass $pass"
  run "cabinet$pass" 690 "$cabinet"
  run "hall$pass" 1320 "$hall"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

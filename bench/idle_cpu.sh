#!/usr/bin/env bash
# CPU-seconds per second of the whole game process on the real clock under
# Xvfb, on its still and quiet screens, against LÖVE showing a still picture
# with some text (bench/love_still): the programs alternate, each measured
# for SECONDS after it has reached its screen; prints each figure and the
# game / LÖVE ratio.
# usage: bench/idle_cpu.sh [BIN]   (BIN: the build's bin folder, default build/bin)
# env: SECONDS_EACH measure window (default 10), REPEAT passes (default 2)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${1:-$HERE/../build/bin}" && pwd)
WINDOW=${SECONDS_EACH:-10}
REPEAT=${REPEAT:-2}
command -v love >/dev/null || { echo "LÖVE is missing (Debian package: love)" >&2; exit 1; }
TMP=$(mktemp -d /tmp/qm-idle-cpu-XXXXXX)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$TMP/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$TMP"' EXIT
sleep 2
ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs a command until it has reached its screen (after SETTLE seconds),
# then prints its CPU-seconds per second over the window.
measure() {  # settle, command...
  local settle=$1
  shift
  "$@" > "$TMP/run.log" 2>&1 &
  local pid=$!
  sleep "$settle"
  local a b
  a=$(cpu_of $pid)
  sleep "$WINDOW"
  b=$(cpu_of $pid)
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v t="$ticks" -v w="$WINDOW" 'BEGIN { printf "%.3f", (b - a) / t / w }'
}

game() {  # name, events
  local home="$TMP/home-$1"
  rm -rf "$home"
  (cd "$BIN" && exec env DISPLAY="$display" SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
     HOME="$home" XDG_DATA_HOME="$home/data" QM_TEST_EVENTS="$2" ./hoagame --menu)
}
love_still() { env DISPLAY="$display" SDL_VIDEODRIVER=x11 love "$HERE/love_still"; }

# The walk into the lantern hall (tests/game/hall_road.h); the hall shows from about 21 s.
road="4000:down:512,288;4020:up:512,288;6500:down:700,480;6520:up:700,480;8000:down:580,415;8020:up:580,415;\
9500:down:300,600;9520:up:300,600;9800:down:120,720;9820:up:120,720;\
10100:down:246,704;10200:move:300,600;10300:move:435,400;10400:up:435,400;11500:down:900,340;\
11520:up:900,340;14500:down:235,190;14520:up:235,190;14700:down:335,195;14720:up:335,195;\
14900:down:455,195;14920:up:455,195;15300:down:845,185;\
15320:up:845,185;15500:down:260,390;15520:up:260,390;15800:down:925,519;15820:up:925,519;\
15900:down:400,405;15920:up:400,405;\
16100:down:610,405;16120:up:610,405;16500:down:240,645;\
16520:up:240,645;16700:down:520,635;16720:up:520,635;16930:down:645,190;16940:up:645,190;\
16950:down:815,415;16970:up:815,415;18300:down:580,459;18320:up:580,459;18800:down:580,459;18820:up:580,459;\
19500:down:435,400;19520:up:435,400;"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for pass in $(seq 1 "$REPEAT"); do
  l1=$(measure 4 love_still)
  title=$(measure 6 game title "1:move:700,700;")
  l2=$(measure 4 love_still)
  hall=$(measure 26 game hall "$road")
  l3=$(measure 4 love_still)
  paused=$(measure 28 game paused "${road}24000:key:Escape;")
  l4=$(measure 4 love_still)
  awk -v p="$pass" -v t="$title" -v h="$hall" -v s="$paused" -v a="$l1" -v b="$l2" -v c="$l3" -v d="$l4" 'BEGIN {
    printf "pass %d: LÖVE %.3f %.3f %.3f %.3f; title %.3f (%.3fx), lantern hall %.3f (%.3fx), pause menu over the hall %.3f (%.3fx) CPU-s/s\n",
      p, a, b, c, d, t, t / ((a + b) / 2), h, h / ((b + c) / 2), s, s / ((c + d) / 2) }'
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

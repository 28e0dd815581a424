#!/usr/bin/env bash
# CPU-seconds per second of the whole game process on the real clock under
# Xvfb, on the title screen, in the study and with the pause menu over the
# study, against LÖVE showing a still picture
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
# CPU ticks of a process and of everything below it still running.
cpu_of() {
  local total=0 p
  for p in $1 $(descendants "$1"); do
    [ -r "/proc/$p/stat" ] && total=$((total + $(awk '{ print $14 + $15 }' "/proc/$p/stat")))
  done
  echo $total
}
descendants() {
  local c
  for c in $(ps -o pid= --ppid "$1"); do echo "$c"; descendants "$c"; done
}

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
  local procs
  procs=$(descendants $pid)
  kill $procs $pid 2>/dev/null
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

# Real-clock events: the first frame can take seconds on a busy machine,
# so New Game waits until 10 s and the pause until 17 s.
study="10000:move:512,288;10010:down:512,288;10030:up:512,288;"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for pass in $(seq 1 "$REPEAT"); do
  l1=$(measure 4 love_still)
  title=$(measure 12 game title "")
  l2=$(measure 4 love_still)
  scene=$(measure 17 game study "$study")
  l3=$(measure 4 love_still)
  paused=$(measure 21 game paused "${study}17000:key:Escape;")
  l4=$(measure 4 love_still)
  awk -v p="$pass" -v t="$title" -v h="$scene" -v s="$paused" -v a="$l1" -v b="$l2" -v c="$l3" -v d="$l4" 'BEGIN {
    printf "pass %d: LÖVE %.3f %.3f %.3f %.3f; title %.3f (%.3fx), the study %.3f (%.3fx), pause menu over the study %.3f (%.3fx) CPU-s/s\n",
      p, a, b, c, d, t, t / ((a + b) / 2), h, h / ((b + c) / 2), s, s / ((c + d) / 2) }'
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# CPU-seconds per second of the whole game process on the real clock under
# Xvfb, on the title screen, in the study, with the pause menu over the
# study, in the lantern hall and on a still screen (the quiet pause over
# the intro comic, the game's window in the background), against LÖVE
# showing a still picture with some text (bench/love_still): the programs
# alternate, each measured for SECONDS after it has reached its screen;
# prints each figure and the game / LÖVE ratio. The hall is reached by
# continuing a game saved there (walked into on the virtual clock first,
# tests/game/hall_road.h), the comic by continuing a player whose game
# goes on at it (planted by saved_game_planter).
# usage: bench/idle_cpu.sh [BIN]   (BIN: the build's bin folder, default build/bin)
# env: SECONDS_EACH measure window (default 10), REPEAT passes (default 2)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${1:-$HERE/../build/bin}" && pwd)
WINDOW=${SECONDS_EACH:-10}
REPEAT=${REPEAT:-2}
command -v love >/dev/null || { echo "LÖVE is missing (Debian package: love)" >&2; exit 1; }
TMP=$(mktemp -d /tmp/qm-idle-cpu-XXXXXX)
# A display number nobody holds; the server answers before anything starts.
n=$((300 + RANDOM % 200))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=:$n
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$TMP/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$TMP"' EXIT
for _ in $(seq 100); do
  DISPLAY=$display xdpyinfo > /dev/null 2>&1 && break
  sleep 0.2
done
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
# then prints its CPU-seconds per second over the window. A start that
# finds no display (seen now and then on a busy machine) is tried again.
measure() {  # settle, command...
  local settle=$1 pid try
  shift
  for try in 1 2 3 4 5; do
    "$@" > "$TMP/run.log" 2>&1 &
    pid=$!
    sleep 2
    kill -0 $pid 2>/dev/null && break
  done
  sleep $((settle - 2))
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
  [ ! -d "$TMP/saved-$1" ] || cp -r "$TMP/saved-$1" "$home"
  (cd "$BIN" && exec env DISPLAY="$display" SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
     HOME="$home" XDG_DATA_HOME="$home/data" QM_TEST_EVENTS="$2" ./hoagame --menu)
}
love_still() { env DISPLAY="$display" SDL_VIDEODRIVER=x11 love "$HERE/love_still"; }

# A game saved in the lantern hall: the walk into it on the virtual clock,
# then the pause menu's Main menu, which saves.
road=$(grep -o '"[0-9][^"]*"' "$HERE/../tests/game/hall_road.h" | tr -d '"\n')
saved="$TMP/saved-hall"
(cd "$BIN" && env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy HOME="$saved" \
   XDG_DATA_HOME="$saved/data" QM_TEST_VIRTUAL_CLOCK=1 QM_TEST_DRAW=needed \
   QM_TEST_EVENTS="${road}23000:key:Escape;24500:down:597,549;24520:up:597,549;27000:close" ./hoagame --menu) \
   > "$TMP/saved-hall.log" 2>&1
grep -q 'currentscene="hall"' "$saved"/data/*/savedgame.xml 2>/dev/null ||
  { echo "no game could be saved in the hall (see the walk in tests/game/hall_road.h)" >&2; exit 1; }

# A player whose game goes on at the intro comic. The planter of this tree's
# build serves when the measured build's has no --player.
still_home="$TMP/saved-still/data/Ombrelune 3 - RAVQEN CE"
for planter in "$BIN/saved_game_planter" "$HERE/../build/bin/saved_game_planter"; do
  [ -x "$planter" ] && "$planter" --player "$still_home" intro > /dev/null 2>&1 && break
done
[ -f "$still_home/prefsdb.dat" ] || { echo "no player could be planted at the intro comic" >&2; exit 1; }

# Real-clock events: the first frame can take seconds on a busy machine,
# so New Game (or Continue) waits until 10 s and the pause until 17 s; the
# continued game fades in over 5 s once loaded.
study="10000:move:512,288;10010:down:512,288;10030:up:512,288;"
hall="10000:move:512,358;10010:down:512,358;10030:up:512,358;"
# Continue at 10 s into the comic, the window to the background at 18 s;
# measured from 30 s, once the page the next movie is made on (while the
# comic plays) has settled.
still="${hall}18000:blur;"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for pass in $(seq 1 "$REPEAT"); do
  l1=$(measure 4 love_still)
  title=$(measure 12 game title "")
  l2=$(measure 4 love_still)
  scene=$(measure 17 game study "$study")
  l3=$(measure 4 love_still)
  paused=$(measure 24 game paused "${study}17000:key:Escape;")
  l4=$(measure 4 love_still)
  inhall=$(measure 26 game hall "$hall")
  l5=$(measure 4 love_still)
  quiet=$(measure 30 game still "$still")
  l6=$(measure 4 love_still)
  awk -v p="$pass" -v t="$title" -v h="$scene" -v s="$paused" -v g="$inhall" -v q="$quiet" \
      -v a="$l1" -v b="$l2" -v c="$l3" -v d="$l4" -v e="$l5" -v f="$l6" 'BEGIN {
    printf "pass %d: LÖVE %.3f %.3f %.3f %.3f %.3f %.3f; title %.3f (%.3fx), the study %.3f (%.3fx), pause menu over the study %.3f (%.3fx), the lantern hall %.3f (%.3fx), still: the quiet pause over the comic %.3f (%.4fx) CPU-s/s\n",
      p, a, b, c, d, e, f, t, t / ((a + b) / 2), h, h / ((b + c) / 2), s, s / ((c + d) / 2), g, g / ((d + e) / 2),
      q, q / ((e + f) / 2) }'
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

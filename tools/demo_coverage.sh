#!/usr/bin/env bash
# Lists, for every task type of the game's task factory, every comic command
# and every movie or ambience entry point, the demo files that launch it,
# and exits 1 when one of them is launched by none.
#
# The names come from the code's own registration tables, so a new task type
# or command shows up here by itself:
#   task types      the rows of the game's task type tables (kTaskTypes of
#                   game/tasks/task_factory.cpp and kTypes of each layer's
#                   *_task_types.cpp);
#                   a type counts as launched by a call of any Lua global that
#                   launches it (the launch tables of the game, the comics and
#                   the main menu, and a global of the type's own name)
#   comic commands  the comic launch table, the comic actions and the comic
#                   engine's own globals; searched in the comic scripts
#                   (demo/assets/scripts/comics) only, the window class
#                   "Comics" (the XML comic player) everywhere
#   movie/ambience  Lua globals of the sound, gameplay, main-menu and task
#                   launcher tables whose names speak of ambience, movies or
#                   video; window classes of the media folder; video scene
#                   pictures (type="video")
# Comments in the demo's files do not count.
#
# Usage: tools/demo_coverage.sh [--missing]   (--missing: only what is missing)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
assets=$root/demo/assets
only_missing=0
[ "${1:-}" = "--missing" ] && only_missing=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The demo's text files without their comments, under the same paths.
(cd "$assets" && find . -type f \( -name '*.lua' -o -name '*.xml' \) | sort) >"$work/files"
while read -r f; do
  mkdir -p "$work/clean/$(dirname "$f")"
  case "$f" in
    *.xml) perl -0pe 's/<!--.*?-->//gs' "$assets/$f" >"$work/clean/$f" ;;
    *) perl -0pe 's/--\[\[.*?\]\]//gs; s/--[^\n]*//g' "$assets/$f" >"$work/clean/$f" ;;
  esac
done <"$work/files"

# The rows {"first", "second", ...} of the array NAME in FILE, as
# "first second" lines (second empty when the row has no second text).
rows() {
  perl -0ne 'if (/\b'"$2"'\b[^=]*=\s*\{(.*?)\n\s*\};/s) { my $b = $1;
      while ($b =~ /\{\s*"([^"]+)"(?:\s*,\s*"([^"]*)")?/g) { print "$1 ", ($2 // ""), "\n"; } }' "$root/$1"
}
# Names registered as Lua globals in FILE (Register, SetClosure, setglobal).
registered() {
  perl -ne 'while (/(?:Register|SetClosure)\s*\([^"]*"([A-Za-z_0-9]+)"/g) { print "$1\n" }' "$root/$1"
}

# Files (relative to demo/assets) under DIR that call one of the names,
# as Name( or Name{ or Name (table).
callers() {
  local dir=$1
  shift
  local alt
  alt=$(printf '%s|' "$@")
  alt=${alt%|}
  (cd "$work/clean" && grep -rlP "(?<![\\w.:])(?:$alt)\\s*[({]" $dir 2>/dev/null | sed 's#^\./##' | sort -u)
}
# Files that hold the literal text.
holders() {
  (cd "$work/clean" && grep -rlF -- "$1" . 2>/dev/null | sed 's#^\./##' | sort -u)
}

missing=0
total=0
report() {  # kind name files...
  local kind=$1 name=$2
  shift 2
  total=$((total + 1))
  if [ $# -eq 0 ]; then
    missing=$((missing + 1))
    printf '%-8s %-28s NEVER LAUNCHED\n' "$kind" "$name"
  elif [ $only_missing -eq 0 ]; then
    printf '%-8s %-28s %s\n' "$kind" "$name" "$*"
  fi
}

# ---- task types ----
{
  rows game/tasks/task_factory.cpp kTaskTypes
  for table in "$root"/game/*/*_task_types.cpp; do rows "${table#"$root"/}" kTypes; done
} | cut -d' ' -f1 >"$work/types"
{
  rows game/tasks/task_launcher_lua.cpp kLaunchGlobals
  rows game/cutscenes/comic_commands_lua.cpp kCommands
  rows game/cutscenes/mm_task_launcher.cpp kLaunchGlobals
} >"$work/launchers"
# The name itself and every global that launches it.
launching() {
  echo "$1"
  awk -v type="$1" '$2 == type { print $1 }' "$work/launchers"
}
task_missing_before=$missing
while read -r type; do
  mapfile -t names < <(launching "$type")
  mapfile -t files < <(callers . "${names[@]}")
  report task "$type" "${files[@]}"
done <"$work/types"
task_count=$(wc -l <"$work/types")
task_missing=$((missing - task_missing_before))

# ---- comic commands ----
{
  rows game/cutscenes/comic_commands_lua.cpp kCommands | cut -d' ' -f1
  perl -ne 'while (/\{"([A-Za-z_0-9]+)",\s*(?:&TATaskLauncher::|nullptr)/g) { print "$1\n" }' \
    "$root/game/cutscenes/comic_commands_lua.cpp"
  registered game/cutscenes/animation_engine.cpp | grep '^Comics_'
} | awk '!seen[$0]++' >"$work/commands"
comic_missing_before=$missing
while read -r command; do
  mapfile -t files < <(callers scripts/comics "$command")
  report comic "$command" "${files[@]}"
done <"$work/commands"
# The XML comic player: the window class whose class lives with the comics.
mapfile -t files < <(callers . Comics)
report comic "Comics (XML player)" "${files[@]}"
comic_count=$(($(wc -l <"$work/commands") + 1))
comic_missing=$((missing - comic_missing_before))

# ---- movie and ambience entry points ----
media_missing_before=$missing
media_count=0
for file in game/media/sound_lua.cpp game/play/gamewindow_lua.cpp game/app/main_menu_lua.cpp \
  game/tasks/task_launcher_lua.cpp; do
  registered "$file"
done | grep -E 'Ambient|Movie|Video' | awk '!seen[$0]++' >"$work/media"
grep -E 'Movie|Video' "$work/types" >>"$work/media"
awk '!seen[$0]++' "$work/media" >"$work/media.u"
while read -r name; do
  mapfile -t names < <(launching "$name")
  mapfile -t files < <(callers . "${names[@]}")
  report media "$name" "${files[@]}"
  media_count=$((media_count + 1))
done <"$work/media.u"
# Window classes whose class is one of the media folder's.
while read -r class cls; do
  if grep -qE "^class $cls\\b" "$root"/game/media/*.h; then
    mapfile -t files < <(callers . "$class")
    report media "$class (window)" "${files[@]}"
    media_count=$((media_count + 1))
  fi
done < <(perl -ne 'print "$1 $2\n" if /\{"([A-Za-z_0-9]+)",\s*(T\w+)::ClassId\(\)\}/' "$root/game/app/game_windows.cpp")
# Scene pictures that play a movie.
if grep -q 'type == "video"' "$root/game/scene/scene_loader.cpp"; then
  mapfile -t files < <(holders 'type="video"')
  report media "video scene picture" "${files[@]}"
  media_count=$((media_count + 1))
fi
media_missing=$((missing - media_missing_before))

echo "task types: $((task_count - task_missing)) of $task_count launched; comic commands: $((comic_count - comic_missing)) of $comic_count; movie/ambience entry points: $((media_count - media_missing)) of $media_count"
if [ $missing -gt 0 ]; then
  echo "$missing of $total never launched by the demo"
  exit 1
fi
echo "every one is launched by the demo"

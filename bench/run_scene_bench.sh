#!/usr/bin/env bash
# The hidden-object scene drawn by the engine (qm_scene_bench) and by LÖVE
# (bench/love_scene) in one run, alternating, at each object count; prints the
# medians of the passes and the engine / LÖVE ratios. See bench/README.md.
#
# env: BIN     the build's bin folder (default: build/bin beside this script's project)
#      COUNTS  object counts (default "50 100 200 500")
#      REPEAT  passes (default 3)
#      FRAMES, WARMUP  per program run (default 300 and 30)
#      OUT     logs, pictures and results.tsv (default /tmp/qm-scene-bench)
#      TASKSET cores to run on, e.g. "2-7" (default: any)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=${BIN:-$HERE/../build/bin}
COUNTS=${COUNTS:-"50 100 200 500"}
REPEAT=${REPEAT:-3}
FRAMES=${FRAMES:-300}
WARMUP=${WARMUP:-30}
OUT=${OUT:-/tmp/qm-scene-bench}
command -v love >/dev/null || { echo "LÖVE is missing (Debian package: love)" >&2; exit 1; }
[ -x "$BIN/qm_scene_bench" ] || { echo "no $BIN/qm_scene_bench (cmake --build build --target qm_scene_bench)" >&2; exit 1; }
PIN=()
[ -z "${TASKSET:-}" ] || PIN=(taskset -c "$TASKSET")
mkdir -p "$OUT"
"$BIN/qm_scene_bench" make "$OUT/scene"

TSV="$OUT/results.tsv"
printf "pass\tpeer\tN\tseconds\tms_per_frame\tmain_cpu_ms\tprocess_cpu_ms\tcoverage\tmean_rgb_sum\tdrawcalls\n" > "$TSV"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for pass in $(seq 1 "$REPEAT"); do
  for n in $COUNTS; do
    # Alternate which goes first, so a change of load hurts both alike.
    if [ $(( (pass + n) % 2 )) = 0 ]; then order="engine love"; else order="love engine"; fi
    for peer in $order; do
      log="$OUT/$peer-$n-pass$pass.log"
      if [ "$peer" = engine ]; then
        cmd=("$BIN/qm_scene_bench" "$OUT/scene" "$n" "$FRAMES" "$WARMUP")
      else
        cmd=(love "$HERE/love_scene" "$OUT/scene" "$n" "$FRAMES" "$WARMUP")
      fi
      env SDL_VIDEODRIVER=offscreen "${PIN[@]}" timeout 600 "${cmd[@]}" > "$log" 2>&1 || true
      result=$(grep '^RESULT' "$log" | tail -1 || true)
      info=$(grep '^INFO' "$log" | tail -1 || true)
      if [ -z "$result" ]; then echo "pass $pass $peer N=$n: no RESULT (see $log)" >&2; continue; fi
      read -r _ _ _ _ _ secs ms cpu pcpu _ <<< "$result"
      cov=$(sed -n 's/.*coverage=\([0-9.]*\).*/\1/p' <<< "$info")
      mean=$(sed -n 's/.*mean_rgb_sum=\([0-9.]*\).*/\1/p' <<< "$info")
      draws=$(sed -n 's/.*drawcalls=\([0-9]*\).*/\1/p' <<< "$info")
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n" "$pass" "$peer" "$n" "$secs" "$ms" "$cpu" "$pcpu" "$cov" "$mean" "$draws" >> "$TSV"
      echo "pass $pass $peer N=$n: $ms ms/frame, main thread $cpu ms, process $pcpu ms, draws $draws, coverage $cov, mean $mean"
    done
  done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$TSV" <<'PY'
import csv, statistics, sys
rows = list(csv.DictReader(open(sys.argv[1]), delimiter="\t"))
def med(peer, n, key):
    v = [float(r[key]) for r in rows if r["peer"] == peer and r["N"] == n]
    return statistics.median(v) if v else float("nan")
print("\nmedians, ms per frame (engine / LÖVE)")
print("| objects | wall | main-thread CPU | process CPU | draws | mean colour |")
print("|---|---|---|---|---|---|")
for n in sorted({r["N"] for r in rows}, key=int):
    cells = []
    for key in ("ms_per_frame", "main_cpu_ms", "process_cpu_ms"):
        e, l = med("engine", n, key), med("love", n, key)
        cells.append(f"{e / l:.2f} ({e:.2f} / {l:.2f})")
    d = f"{med('engine', n, 'drawcalls'):.0f} / {med('love', n, 'drawcalls'):.0f}"
    m = f"{med('engine', n, 'mean_rgb_sum') / med('love', n, 'mean_rgb_sum'):.3f}"
    print(f"| {n} | " + " | ".join(cells) + f" | {d} | {m} |")
PY

#!/bin/sh
# The soldier workload in our engine and in the Godot 3 peer scene, back to back on one core, the
# best of a few rounds each; prints the ratio per N. Not part of CI: the machine must be quiet.
#
#   bench/compare-godot.sh [BUILD_DIR]      (default build/bench, the bench preset; needs godot3-server)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
bench=$build/bench/soldier_bench
# The peer sits in ../shared beside the checkout (or beside the folder of worktrees).
peer=${GODOT_PEER:-}
if [ -z "$peer" ]; then
  for p in "$here/../../shared/peers/godot-soldiers" "$here/../../../shared/peers/godot-soldiers"; do
    [ -f "$p/project.godot" ] && { peer=$p; break; }
  done
fi
core=${CORE:-2}
rounds=${ROUNDS:-3}
frames=${FRAMES:-600}
godot_frames=${GODOT_FRAMES:-3600}

[ -x "$bench" ] || { echo "no $bench: build the bench preset first (cmake --preset bench && cmake --build --preset bench)" >&2; exit 1; }
command -v godot3-server >/dev/null || { echo "godot3-server is not installed (apt-get install godot3-server)" >&2; exit 1; }
[ -f "$peer/project.godot" ] || { echo "no peer project at $peer (set GODOT_PEER)" >&2; exit 1; }

pin() { if command -v taskset >/dev/null; then taskset -c "$core" "$@"; else "$@"; fi; }

# Smallest value of field $2 over lines matching $1 in stdin.
best() { grep "$1" | sed -n "s/.*$2=\([0-9.]*\).*/\1/p" | sort -g | head -n 1; }

for n in 100 1000 5000; do
  ours=$(for r in $(seq "$rounds"); do pin "$bench" --frames="$frames" "$n"; done)
  theirs=$(for r in $(seq "$rounds"); do
    pin godot3-server --path "$peer" --fixed-fps 60 --disable-render-loop --n="$n" --frames="$godot_frames" 2>/dev/null
  done)
  us=$(echo "$ours" | best "N=$n frame_us" frame_us)
  allocs=$(echo "$ours" | best "N=$n frame_us" allocs_per_frame)
  load=$(echo "$ours" | best "N=$n load_ms" load_ms)
  godot=$(echo "$theirs" | best "n=$n " us_per_frame)
  [ -n "$us" ] && [ -n "$godot" ] || { echo "N=$n: a run printed no figure" >&2; exit 1; }
  awk -v n="$n" -v us="$us" -v g="$godot" -v a="$allocs" -v l="$load" 'BEGIN {
    printf "N=%d hedgerow %.1f us/frame (%s allocs/frame, load %s ms)  godot3 %.1f us/frame  hedgerow %.2fx faster  per soldier %.3f us\n",
           n, us, a, l, g, g / us, us / n }'
done

# Loading grows with N no faster than N itself, give or take.
loads=$(for r in $(seq "$rounds"); do pin "$bench" --frames=10 500 5000; done)
l500=$(echo "$loads" | best "N=500 load_ms" load_ms)
l5000=$(echo "$loads" | best "N=5000 load_ms" load_ms)
awk -v a="$l500" -v b="$l5000" 'BEGIN { printf "load N=500 %.1f ms  N=5000 %.1f ms  ratio %.1f\n", a, b, b / a }'

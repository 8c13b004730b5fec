#!/bin/bash
# The real scenes' frames (scene_bench) of two builds side by side, in one run, the builds taking
# turns so that the load of a shared machine falls on each alike: medians of each scene's mean
# frame time and their ratio (after / before).
# Usage: bash bench/scene_frames.sh BEFORE_BUILD AFTER_BUILD [ROUNDS] [FRAMES]
set -eu
BEFORE=${1:?usage: scene_frames.sh BEFORE_BUILD AFTER_BUILD [ROUNDS] [FRAMES]}
AFTER=${2:?usage: scene_frames.sh BEFORE_BUILD AFTER_BUILD [ROUNDS] [FRAMES]}
ROUNDS=${3:-7}
FRAMES=${4:-1800}
RAW=$(mktemp)
for r in $(seq 1 "$ROUNDS"); do
  for side in before after; do
    build=$BEFORE
    [ "$side" = after ] && build=$AFTER
    "$build/scene_bench" "$FRAMES" | sed -n "s/^\([A-Za-z]*\): \([0-9.]*\) us a frame.*/$side \1 \2/p" >>"$RAW"
  done
done
python3 - "$RAW" <<'PY'
import statistics, sys
vals = {}
for line in open(sys.argv[1]):
    side, scene, us = line.split()
    vals.setdefault((scene, side), []).append(float(us))
scenes = sorted({s for s, _ in vals})
print("medians of %d alternating rounds, us a frame" % max(len(v) for v in vals.values()))
for s in scenes:
    b, a = statistics.median(vals[(s, "before")]), statistics.median(vals[(s, "after")])
    spread = lambda v: "%.1f-%.1f" % (min(v), max(v))
    print("%-10s before %7.1f (%s)  after %7.1f (%s)  after/before %.3f"
          % (s, b, spread(vals[(s, "before")]), a, spread(vals[(s, "after")]), a / b))
PY
rm -f "$RAW"

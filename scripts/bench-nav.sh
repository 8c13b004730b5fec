#!/usr/bin/env bash
# Pedestrians, navigation meshes and routes against their peers, in one run on this machine:
# bench/nav_bench (build with -DFARECITY_BENCH=ON) beside ../shared/bench-peer's crowd_detour
# (the bare Detour crowd, same city and settings) and nav_godot (Godot 3's get_simple_path on the
# same city's mesh; scripts/install-bench-deps.sh installs Godot). Rounds alternate the programs
# so that a busy machine weighs on both alike; the table gives the medians.
#   scripts/bench-nav.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
rounds="${2:-3}"
peers="$here/../shared/bench-peer"
[ -d "$peers" ] || peers="/work/shared/bench-peer"
out="$build/bench-peer"
mkdir -p "$out"
g++ -O2 -std=c++20 "$peers/crowd_detour.cpp" -I/usr/include/recastnavigation -lRecast -lDetour -lDetourCrowd \
  -o "$out/crowd_detour"
"$out/crowd_detour" 0 export="$out/navmesh.txt" >/dev/null
raw="$out/nav-raw.txt"
: >"$raw"
for round in $(seq "$rounds"); do
  for n in 100 1000 5000; do
    "$out/crowd_detour" "$n" avoid=1 | sed "s/^/round=$round /" >>"$raw"
    "$build/nav_bench" --benchmark_filter="BM_CityFrame|BM_Pedestrians/$n/" --benchmark_color=false 2>/dev/null | { grep -E "^(pedestrians|navmesh|route)" || true; } |
      sed "s/^/round=$round /" >>"$raw"
  done
  "$build/nav_bench" --benchmark_filter="BM_EmptyFrame|BM_WorkSceneFrame" --benchmark_color=false 2>/dev/null |
    { grep -E "^workscene" || true; } | sed "s/^/round=$round /" >>"$raw"
  if command -v godot3-server >/dev/null; then
    godot3-server --path "$peers/nav_godot" --fixed-fps 60 -s nav.gd n=100 nodes=1 mesh="$out/navmesh.txt" 2>/dev/null |
      { grep -E "^godot_path_query" || true; } | sed "s/^/round=$round /" >>"$raw" || true
  fi
done
python3 - "$raw" <<'PY'
import re, statistics, sys
rows = open(sys.argv[1]).read().splitlines()
def med(pattern, key):
    vals = [float(m.group(1)) for r in rows if re.search(pattern, r) for m in [re.search(key + r'=?\s*([0-9.]+)', r)] if m]
    return statistics.median(vals) if vals else float('nan')
print("pedestrians with avoidance, us per pedestrian per frame (median):")
print("      N   farecity (over the empty city)   bare Detour crowd   ratio (over the empty city)")
for n in (100, 1000, 5000):
    ours = med(rf'^round=\d+ pedestrians n={n} ', ' us_per_pedestrian')
    over = med(rf'^round=\d+ pedestrians n={n} ', 'us_per_pedestrian_over_the_empty_city')
    peer = med(rf'detour_crowd n={n} ', ' us_per_agent')
    print(f"  {n:5d}   {ours:8.3f} ({over:.3f})   {peer:17.3f}   {ours / peer:5.2f} ({over / peer:.2f})")
print(f"  empty city frame: {med('pedestrians n=', 'empty_city_frame_us'):.1f} us")
for label, ours_key, godot_key in (("within 30 m", "route query within 30 m:", "us_per_query"),
                                   ("whole map", "route query whole map:", "whole_map_us_per_query")):
    ours = med(re.escape(ours_key), re.escape(ours_key))
    godot = med('godot_path_query', ' ' + godot_key)
    print(f"route query {label}: farecity {ours:.2f} us, Godot get_simple_path {godot:.1f} us, ratio {ours / godot:.3f}")
detour = med(re.escape("route query whole map:"), re.escape("Detour's own search on this mesh"))
print(f"  (whole map through Detour's own search on the same mesh: {detour:.2f} us)")
work, empty = med('workscene ', ' frame_us'), med('workscene ', ' empty_frame_us')
print(f"WorkScene frame (pedestrians walking, the car driving): {work:.1f} us, empty frame {empty:.3f} us, ratio {work / empty:.0f}")
for r in sorted({re.sub(r'^round=\d+ ', '', r) for r in rows if ' navmesh ' in r}):
    print(r)
PY

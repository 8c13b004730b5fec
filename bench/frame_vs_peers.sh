#!/bin/bash
# The frame costs kept "not worse" than their Godot 3 peers, in one run, round-robin so that the
# load of a shared machine falls on each alike: the on-foot stack per walker at 100 and 1,000
# walkers (player_bench) against Godot's move_and_slide plus one ray per body (bench.gd), the
# update of 10,000 components against a bare virtual loop (core_bench, a figure), a frame
# committing ten changed settings against ConfigFile.save()
# (store_bench, save_godot), and resident memory per walker at 1,000 walkers against Godot's: ours
# as player_bench reads it once the scene runs (and the peak, which the load sets), Godot's peak.
# Prints medians and each ratio. Needs scripts/install-bench-deps.sh.
# Usage: bash bench/frame_vs_peers.sh [ROUNDS] [BUILD_DIR] [PEER_DIR]
set -eu
ROUNDS=${1:-3}
BUILD=${2:-build}
PEERS=${3:-/work/shared/bench-peer}
OUT=$(mktemp -d)
RAW="$OUT/raw.txt"
: >"$RAW"
rss() { sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$1"; }
# "-" from a player_bench that does not print it (an older build): its peak stands in.
running() {
  local kb
  kb=$(sed -n 's/.*resident while running, [^:]*: \([0-9]*\) kB.*/\1/p' "$1")
  echo "${kb:--}"
}
for r in $(seq 1 "$ROUNDS"); do
  for n in 100 1000; do
    "$BUILD/player_bench" --benchmark_filter="BM_Walkers/$n/" --benchmark_color=false 2>/dev/null |
      sed -n 's/.*[^0-9]'$n' walking players: \([0-9.]*\) us per player.*/farecity_walker '$n' \1/p' >>"$RAW"
  done
  for n in 100 1000; do
    godot3-server --path "$PEERS" --fixed-fps 60 -s bench.gd n=$n 2>/dev/null |
      sed -n 's/^godot n=\([0-9]*\).*per_frame_ms=\([0-9.]*\).*/godot_body \1 \2/p' |
      awk '{print $1, $2, $3 * 1000 / $2}' >>"$RAW"
  done
  "$BUILD/core_bench" --benchmark_filter=BM_UpdateRatio --benchmark_color=false 2>/dev/null |
    sed -n 's/.* ratio=\([0-9.]*\).*/update_ratio 10000 \1/p' >>"$RAW"
  "$BUILD/store_bench" --benchmark_filter='BM_FrameTenChangedSettings/0$|BM_FrameUnchangedSettings/0$' --benchmark_color=false 2>/dev/null |
    awk '/^BM_FrameTenChangedSettings\/0 /{print "store_changed 10", $2} /^BM_FrameUnchangedSettings\/0 /{print "store_unchanged 10", $2}' >>"$RAW"
  godot3-server --path "$PEERS/save_godot" 2>/dev/null |
    sed -n 's/.*configfile_save_us_per_frame[=: ]*\([0-9.]*\).*/godot_save 10 \1/p' >>"$RAW"
  if [ "$r" = 1 ]; then
    /usr/bin/time -v "$BUILD/player_bench" --benchmark_filter='BM_Walkers/1000/' >"$OUT/p1" 2>"$OUT/t1"
    /usr/bin/time -v "$BUILD/player_bench" --benchmark_filter='BM_EmptySceneFrame' >"$OUT/p0" 2>"$OUT/t0"
    /usr/bin/time -v godot3-server --path "$PEERS" --fixed-fps 60 -s bench.gd n=1000 >/dev/null 2>"$OUT/g1"
    /usr/bin/time -v godot3-server --path "$PEERS" --fixed-fps 60 -s bench.gd n=0 >/dev/null 2>"$OUT/g0"
    echo "memory_kb farecity $(running "$OUT/p0") $(running "$OUT/p1") godot $(rss "$OUT/g0") $(rss "$OUT/g1")" \
      "farecity_peak $(rss "$OUT/t0") $(rss "$OUT/t1")" >>"$RAW"
  fi
done
python3 - "$RAW" <<'PY'
import statistics, sys
vals, mem = {}, None
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == "memory_kb":
        mem = f
        continue
    vals.setdefault((f[0], int(f[1])), []).append(float(f[2]))
med = {k: statistics.median(v) for k, v in vals.items()}
nan = float("nan")
g = lambda k, n: med.get((k, n), nan)
print("medians of %d rounds" % max(len(v) for v in vals.values()))
for n in (100, 1000):
    print("on foot, N=%5d: %.2f us per walker per frame" % (n, g("farecity_walker", n)))
for n in (100, 1000):
    print("Godot move_and_slide + ray, N=%4d: %.2f us per body; farecity / Godot = %.3f"
          % (n, g("godot_body", n), g("farecity_walker", n) / g("godot_body", n)))
print("growth per tenfold N: x%.2f (100 -> 1,000)" % (g("farecity_walker", 1000) / g("farecity_walker", 100)))
print("update of 10,000 components / bare virtual loop: %.3f" % g("update_ratio", 10000))
print("frame committing 10 changed settings: %.1f us (unchanged frame %.1f us); Godot ConfigFile.save: %.1f us; ratio %.3f"
      % (g("store_changed", 10), g("store_unchanged", 10), g("godot_save", 10), g("store_changed", 10) / g("godot_save", 10)))
if mem:
    g0, g1, p0, p1 = (int(x) for x in (mem[5], mem[6], mem[8], mem[9]))
    running = mem[2] != "-" and mem[3] != "-"
    f0, f1 = (int(mem[2]), int(mem[3])) if running else (p0, p1)
    print("resident memory %s: farecity %.1f MB empty, %.1f MB with 1,000 walkers: %.1f KB per walker"
          % ("while running" if running else "(peak: this player_bench reads none while running)",
             f0 / 1024, f1 / 1024, (f1 - f0) / 1000))
    print("                               (peak, while loading: %.1f MB empty, %.1f MB with 1,000 walkers)"
          % (p0 / 1024, p1 / 1024))
    print("                               Godot %.1f MB empty, %.1f MB with 1,000 bodies (its peak; its script"
          " makes the bodies): %.1f KB per body; ratio %.2f"
          % (g0 / 1024, g1 / 1024, (g1 - g0) / 1000, (f1 - f0) / max(g1 - g0, 1)))
PY
echo "raw: $RAW"

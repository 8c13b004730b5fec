#!/bin/bash
# Driven cars beside their peers, in one run: farecity's cars_bench, Godot 3's VehicleBody cars and
# bare btRaycastVehicle (../shared/bench-peer: cars_godot and cars_bullet.cpp), all on 40 m box
# tiles, N = 10, 100, 1000, round-robin so that the load of a shared machine falls on each alike.
# Prints the median microseconds per car per 1/60 s step (wall clock, as the Godot peer measures)
# and farecity's cost as a share of Godot's. Needs scripts/install-bench-deps.sh and a build with
# -DFARECITY_BENCH=ON.
# Usage: bash bench/cars_vs_peers.sh [ROUNDS] [BUILD_DIR] [PEER_DIR]
set -eu
ROUNDS=${1:-3}
BUILD=${2:-build}
PEERS=${3:-/work/shared/bench-peer}
OUT=$(mktemp -d)
g++ -O2 -std=c++20 "$PEERS/cars_bullet.cpp" $(pkg-config --cflags --libs bullet) -o "$OUT/cars_bullet"
for r in $(seq 1 "$ROUNDS"); do
  for n in 10 100 1000; do
    godot3-server --path "$PEERS/cars_godot" --fixed-fps 60 -s cars.gd n=$n floor=tiles 2>/dev/null |
      sed -n 's/^godot_cars.* us_per_car=\([0-9.]*\).*/godot '$n' \1/p' >> "$OUT/raw.txt"
    "$OUT/cars_bullet" $n floor=tiles |
      sed -n 's/^bullet_cars.* us_per_car=\([0-9.]*\) cpu_us_per_car=\([0-9.]*\).*/bullet '$n' \1 \2/p' >> "$OUT/raw.txt"
    "$BUILD/cars_bench" --benchmark_filter="BM_DrivenCars/$n/" --benchmark_color=false 2>/dev/null |
      sed -n 's/.*cars: .* n='$n' \([0-9.]*\) (cpu \([0-9.]*\)).*/farecity '$n' \1 \2/p' >> "$OUT/raw.txt"
  done
done
python3 - "$OUT/raw.txt" <<'PY'
import statistics, sys
runs, cpu = {}, {}
for line in open(sys.argv[1]):
    who, n, us, *process = line.split()
    runs.setdefault((who, int(n)), []).append(float(us))
    if process:
        cpu.setdefault((who, int(n)), []).append(float(process[0]))
med = {k: statistics.median(v) for k, v in runs.items()}
mcpu = {k: statistics.median(v) for k, v in cpu.items()}
nan = float("nan")
print("us per car per step, median of %d rounds; wall clock (process time in brackets)" % max(len(v) for v in runs.values()))
print("%6s %18s %10s %18s %10s" % ("N", "farecity", "godot", "bullet", "fc/godot"))
for n in (10, 100, 1000):
    f, g, b = (med.get((w, n), nan) for w in ("farecity", "godot", "bullet"))
    fc, bc = mcpu.get(("farecity", n), nan), mcpu.get(("bullet", n), nan)
    print("%6d %9.2f (%6.2f) %10.2f %9.2f (%6.2f) %10.2f" % (n, f, fc, g, b, bc, f / g))
PY

#!/bin/bash
# The window's frame beside bench-peer/render's lean renderer drawing the very same draw list
# (bench/render_drawlist.cpp writes it from the scene, as the window would draw it), and beside
# Godot 3's GLES3 renderer drawing a project of that same draw list and the controls of the
# scene's report (bench-peer/render/gen_godot.py; godot3 from scripts/install-bench-deps.sh):
# GameScene and WorkScene at 1280x720 and 2400x1080, and GameScene with 2x, 4x and 8x its city at
# 1280x720. Under Xvfb and Mesa llvmpipe (LP_NUM_THREADS=4, vblank_mode=0), each program's frame
# time taken swap to swap by the peers' LD_PRELOAD hook, first 2 s of each 8 s run dropped, the
# runs round-robin so that a shared machine's load falls on all alike; medians over the rounds.
# farecity's own figures (draws, instances, triangles, render ms) come from its report's profile,
# Godot's draws from its own counters of the last frame (3D and 2D draw calls). BEFORE=path/to/farecity adds another build
# (an older one) to every round, playing its own scenes: its 2x..8x cities are made from
# BEFORE_SCENES/GameScene.json (default: the scenes/ of the tree its build folder is in).
# Prints one table: frame ms, CPU ms per frame (main thread + rasteriser), ratio to lean, and the
# main thread's cost per extra renderer at each step of the city's growth (us).
# Usage: bash bench/render_vs_peers.sh [ROUNDS] [BUILD_DIR] [PEER_DIR]
set -eu
ROUNDS=${1:-3}
BUILD=$(cd "${2:-build}" && pwd)
PEERS=${3:-/work/shared/bench-peer/render}
SECONDS_EACH=${SECONDS_EACH:-8}
OUT=$(mktemp -d /tmp/render-vs-peers.XXXX)
cd "$(dirname "$0")/.."
mkdir -p "$OUT/tools" "$OUT/lists" "$OUT/scenes" "$OUT/runs" "$OUT/godot"
command -v godot3 >/dev/null || { echo "godot3 is missing: bash scripts/install-bench-deps.sh" >&2; exit 1; }
cp "$PEERS/run_one.py" "$PEERS/gen_godot.py" "$OUT/tools/"
ln -s "$PWD" "$OUT/src"  # gen_godot.py reads the font and the sprites from ../src/assets
gcc -shared -fPIC -O2 "$PEERS/swaphook.c" -o "$OUT/tools/swaphook.so" -ldl
g++ -O2 -std=c++20 "$PEERS/lean.cpp" -o "$OUT/tools/lean" $(pkg-config --cflags --libs sdl2) -lGL
python3 "$PEERS/make_variants.py" scenes/GameScene.json "$OUT/scenes" >/dev/null
if [ -n "${BEFORE:-}" ]; then
  mkdir -p "$OUT/scenes-before"
  python3 "$PEERS/make_variants.py" "${BEFORE_SCENES:-$(dirname "$BEFORE")/../scenes}/GameScene.json" "$OUT/scenes-before" >/dev/null
fi

if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  sleep 1
  export DISPLAY=$display
fi
export LP_NUM_THREADS=4 vblank_mode=0

# label scene-argument width height
CASES="game_1280x720 GameScene 1280 720
game_2400x1080 GameScene 2400 1080
work_1280x720 WorkScene 1280 720
work_2400x1080 WorkScene 2400 1080
gamex2_1280x720 $OUT/scenes/GameScene_x2.json 1280 720
gamex4_1280x720 $OUT/scenes/GameScene_x4.json 1280 720
gamex8_1280x720 $OUT/scenes/GameScene_x8.json 1280 720"
scene_args() {  # scene -> the farecity options that load it
  case "$1" in *.json) echo --scene-file "$1" ;; *) echo --scene "$1" ;; esac
}
# Each case's draw list, and Godot's project of it: the same frame (30 frames in, seed 7) gives
# the controls' screen rectangles from a headless report at that size.
while read -r label scene w h; do
  "$BUILD/render_drawlist" "$scene" "$w" "$h" "$OUT/lists/$label.json" >/dev/null
  rm -f "$OUT/store.db"
  "$BUILD/farecity" --headless $(scene_args "$scene") --width "$w" --height "$h" --frames 30 --seed 7 \
    --store "$OUT/store.db" --report "$OUT/lists/report-$label.json" >/dev/null
  python3 "$OUT/tools/gen_godot.py" "$OUT/lists/$label.json" "$OUT/lists/report-$label.json" "$OUT/godot/$label" >/dev/null
done <<<"$CASES"

farecity() {  # name binary label scene w h
  local args
  read -ra args <<<"$(scene_args "$4")"
  rm -f "$OUT/store.db"
  python3 "$OUT/tools/run_one.py" "$1_$3" "$OUT/runs" --skip-s 2 --timeout 90 -- "$2" "${args[@]}" --width "$5" --height "$6" \
    --seconds "$SECONDS_EACH" --store "$OUT/store.db" --report "$OUT/runs/report-$1_$3-$r.json" >/dev/null
}
for r in $(seq 1 "$ROUNDS"); do
  while read -r label scene w h; do
    farecity fc "$BUILD/farecity" "$label" "$scene" "$w" "$h"
    [ -n "${BEFORE:-}" ] && farecity before "$BEFORE" "$label" "${scene/\/scenes\///scenes-before/}" "$w" "$h"
    python3 "$OUT/tools/run_one.py" "lean_$label" "$OUT/runs" --skip-s 2 --timeout 90 -- "$OUT/tools/lean" \
      "$OUT/lists/$label.json" --seconds "$SECONDS_EACH" --instanced 1 --cull 1 --sort 1 --fbo 0 >/dev/null
    python3 "$OUT/tools/run_one.py" "godot_$label" "$OUT/runs" --skip-s 2 --timeout 90 -- godot3 \
      --path "$OUT/godot/$label" --resolution "${w}x$h" -- "seconds=$SECONDS_EACH" >/dev/null
  done <<<"$CASES"
done

python3 - "$OUT" <<'PY'
import glob, json, os, re, statistics, sys
out = sys.argv[1]
runs = {}
for line in open(os.path.join(out, 'runs', 'results.jsonl')):
    r = json.loads(line)
    runs.setdefault(r['label'], []).append(r)
def med(label, key):
    v = [r[key] for r in runs.get(label, []) if key in r]
    return statistics.median(v) if v else float('nan')
def profile(label):
    reps = [json.load(open(p)).get('profile', {}).get('render', {}) for p in sorted(glob.glob(os.path.join(out, 'runs', f'report-{label}-*.json')))]
    return reps[-1] if reps else {}
def godot_counters(label):  # Godot's last frame: 3D + 2D draw calls, objects drawn
    logs = sorted(glob.glob(os.path.join(out, 'runs', f'log-*-{label}.txt')))
    m = re.search(r'godot_counters draw_calls=(\d+) objects=(\d+) vertices=(\d+).* draw_calls_2d=(\d+)', open(logs[-1]).read()) if logs else None
    return {'draws': int(m[1]) + int(m[4]), 'instances': int(m[2])} if m else {}
cases = ['game_1280x720', 'game_2400x1080', 'work_1280x720', 'work_2400x1080', 'gamex2_1280x720', 'gamex4_1280x720', 'gamex8_1280x720']
builds = [b for b in ('before', 'fc') if any(k.startswith(b + '_') for k in runs)]
programs = builds + ['lean', 'godot']
print(f'{"case":18s} {"program":8s} {"frame ms":>9s} {"x lean":>7s} {"cpu main":>9s} {"cpu rast":>9s} {"draws":>6s} {"inst":>5s} {"tris":>7s} {"render ms":>9s}')
for c in cases:
    lean = med('lean_' + c, 'ft_med_ms')
    for b in programs:
        label = f'{b}_{c}'
        ft = med(label, 'ft_med_ms')
        p = godot_counters(label) if b == 'godot' else profile(label) if b != 'lean' else {}
        print(f'{c:18s} {b:8s} {ft:9.2f} {ft / lean:7.2f} {med(label, "cpu_main_ms_pf"):9.2f} {med(label, "cpu_llvmpipe_ms_pf"):9.2f} '
              f'{p.get("draws", ""):>6} {p.get("instances", ""):>5} {p.get("triangles", ""):>7} {p.get("ms", float("nan")):9.2f}')
renderers = {c: len(json.load(open(os.path.join(out, 'lists', c + '.json')))['draws']) for c in cases}
def per_extra(b, lo, hi):  # main thread us per renderer more, from case lo to case hi
    return 1000 * (med(f'{b}_{hi}', 'cpu_main_ms_pf') - med(f'{b}_{lo}', 'cpu_main_ms_pf')) / (renderers[hi] - renderers[lo])
growth = ['game_1280x720', 'gamex2_1280x720', 'gamex4_1280x720', 'gamex8_1280x720']
print('renderers in the draw list, 1x 2x 4x 8x: ' + ' '.join(str(renderers[c]) for c in growth))
print('main thread per extra renderer (us), 1x->2x 2x->4x 4x->8x, and 1x->8x:')
for b in programs:
    steps = ' '.join(f'{per_extra(b, lo, hi):6.2f}' for lo, hi in zip(growth, growth[1:]))
    print(f'  {b:8s} {steps}   {per_extra(b, growth[0], growth[-1]):6.2f}')
print('runs in', out)
PY

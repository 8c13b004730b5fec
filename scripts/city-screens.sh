#!/bin/bash
# Plays GameScene in the window (under xvfb-run when there is no display) with the scripts of
# scripts/city-play/ and saves screenshots at two screen sizes into OUTDIR (default
# build/city-screens): a lap of a block, getting out and back in, the car flipped back onto its
# wheels, the options panel and the death screen. Each picture is the last frame of a run of its
# own, in real time (the lap's last one takes 101 s).
# Usage: bash scripts/city-screens.sh [OUTDIR] [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
OUT=${1:-build/city-screens}
BIN=${2:-build}/farecity
PLAY=scripts/city-play
mkdir -p "$OUT"
# The city with the car's spawn point turned over, for the flip.
python3 - "$OUT/roof-scene.json" <<'PY'
import json, sys
scene = json.load(open("scenes/GameScene.json"))
for o in scene["objects"]:
    if o["name"] == "CarSpawnPoint":
        o["position"][1] = 1.6
        o["rotation"] = [0, 60, 180]
json.dump(scene, open(sys.argv[1], "w"))
PY
run() {  # run NAME SECONDS SCENE-ARGUMENTS SCRIPT WIDTH HEIGHT
  local store
  store=$(mktemp -u)
  xvfb-run -a -s "-screen 0 ${5}x${6}x24" "$BIN" $3 --seconds "$2" --input "$4" --width "$5" --height "$6" \
    --store "$store" --screenshot "$OUT/$1-${5}x${6}.png" > /dev/null 2>&1
  rm -f "$store"
  echo "$OUT/$1-${5}x${6}.png"
}
for size in "1280 720" "2400 1080"; do
  set -- $size
  run lap-start 4 "--scene GameScene" $PLAY/lap.txt "$1" "$2"
  run lap-first-turn 12 "--scene GameScene" $PLAY/lap.txt "$1" "$2"
  run lap-cross-street 24 "--scene GameScene" $PLAY/lap.txt "$1" "$2"
  run lap-west-road 70 "--scene GameScene" $PLAY/lap.txt "$1" "$2"
  run lap-back 101 "--scene GameScene" $PLAY/lap.txt "$1" "$2"
  run out 6.5 "--scene GameScene" $PLAY/out-and-in.txt "$1" "$2"
  run back-in 8 "--scene GameScene" $PLAY/out-and-in.txt "$1" "$2"
  run on-its-roof 2.5 "--scene-file $OUT/roof-scene.json" $PLAY/roof.txt "$1" "$2"
  run flipped 6 "--scene-file $OUT/roof-scene.json" $PLAY/roof.txt "$1" "$2"
  run options 3 "--scene GameScene" $PLAY/options.txt "$1" "$2"
  run death 6 "--scene GameScene" $PLAY/death.txt "$1" "$2"
done

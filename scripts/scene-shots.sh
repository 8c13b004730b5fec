#!/bin/bash
# Saves a screenshot of every scene of scenes/ at five screen sizes (800x600, 1280x720,
# 1920x1080, a phone sideways 2400x1080 and upright 1080x2400) into OUTDIR (default
# build/scene-shots) as SCENE_WxH.png, each from a fresh store after 120 frames, for checking
# layouts by eye; two at a time.   Usage: bash scripts/scene-shots.sh [OUTDIR] [BUILD_DIR] [SCENE...]
set -eu
cd "$(dirname "$0")/.."
OUT=${1:-build/scene-shots}
BIN=$(realpath "${2:-build}")/farecity
shift $(($# < 2 ? $# : 2))
SCENES=("$@")
[ ${#SCENES[@]} -gt 0 ] || SCENES=($(ls scenes/*.json | xargs -n1 basename | sed 's/\.json$//'))
mkdir -p "$OUT"
shot() {  # shot SCENE WIDTH HEIGHT
  local store
  store=$(mktemp -u)
  xvfb-run -a -s "-screen 0 ${2}x${3}x24" "$BIN" --scene "$1" --width "$2" --height "$3" --frames 120 \
    --screenshot "$OUT/${1}_${2}x${3}.png" --store "$store" > /dev/null 2>&1 || echo "failed: $1 ${2}x${3}" >&2
  rm -f "$store"
  echo "$OUT/${1}_${2}x${3}.png"
}
for scene in "${SCENES[@]}"; do
  for size in "800 600" "1280 720" "1920 1080" "2400 1080" "1080 2400"; do
    shot "$scene" $size &
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
  done
done
wait

#!/usr/bin/env bash
# The web build beside the native one, in one run on this machine: the first frame after the page
# starts loading (goal under 1.5 s from a local server), frames per second of GameScene and
# WorkScene at 960x540 in headless Chromium (SwiftShader) and natively under Xvfb (llvmpipe),
# their ratio (goal: the web frame at most 2x the native one), and the download's sizes (goal:
# wasm under 4 MB).   Usage: bash bench/web_vs_native.sh [BUILD] [BUILD_WEB]
# After scripts/build-web.sh and npm install --prefix web/tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
web="$(realpath "${2:-build-web}")"
seconds=12
echo "sizes (bytes, and gzip -9):"
for f in farecity.wasm farecity.data farecity.js; do
  printf "  %-14s %9d %9d\n" "$f" "$(stat -c %s "$web/$f")" "$(gzip -9c "$web/$f" | wc -c)"
done
node bench/web_bench.mjs "$web" first-frame
for scene in GameScene WorkScene; do
  store="$(mktemp -d)"
  # Frames over unscaled time from the scene's start, loading included, the same in both.
  native=$(xvfb-run -a -s "-screen 0 960x540x24" "$build/farecity" --scene "$scene" --width 960 --height 540 \
    --seconds "$seconds" --store "$store/s.db" --report - | python3 -c \
    'import json,sys; r=json.load(sys.stdin); print(r["frames"] / r["unscaledTime"])')
  rm -rf "$store"
  webfps=$(node bench/web_bench.mjs "$web" fps "$scene" 960 540 "$seconds" | python3 -c 'import json,sys; print(json.load(sys.stdin)["fps"])')
  python3 -c "import sys; n, w = float(sys.argv[2]), float(sys.argv[3]); print(f'{sys.argv[1]}: native {n:.1f} fps, web {w:.1f} fps, web frame {n / w:.2f}x the native one')" "$scene" "$native" "$webfps"
done

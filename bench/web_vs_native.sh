#!/usr/bin/env bash
# The web build beside the native one, in one run on this machine: the first frame after the page
# starts loading (goal under 1.5 s from a local server), frames per second of GameScene and
# WorkScene at 960x540 in headless Chromium (SwiftShader) and natively under Xvfb (llvmpipe),
# their ratio (goal: the web frame at most 2x the native one), and the download's sizes (goal:
# wasm under 4 MB).   Usage: bash bench/web_vs_native.sh [BUILD] [BUILD_WEB]
# After scripts/build-web.sh and npm install --prefix web/tests.
#
# The browser holds the page to 60 Hz where the native window waits for no refresh, so above
# 60 fps the ratio shows the limit.
#
# Where a frame goes: each scene also runs at 160x90, where next to nothing is left to fill (the
# rest is the frame's CPU work and the draws' fixed costs); the report's profile gives the mean
# ms of each phase in both builds (the web build's render phase is only the wasm's GL calls, the
# native one includes llvmpipe's drawing); and a trace of the browser (bench/web_frame_trace.mjs)
# splits the web frame into the page's work and the GPU process's, which waits for SwiftShader.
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
# Frames over unscaled time from the scene's start, loading included, the same in both.
summary='import json, sys
r = json.load(sys.stdin)
p = r["profile"]["phases"]
ms = " ".join(k + "=" + format(v["meanMs"], ".3f") for k, v in p.items())
print(r["fps"] if "fps" in r else r["frames"] / r["unscaledTime"], ms)'
for scene in GameScene WorkScene; do
  for size in "960 540" "160 90"; do
    set -- $size
    store="$(mktemp -d)"
    native=$(xvfb-run -a -s "-screen 0 960x540x24" "$build/farecity" --scene "$scene" --width "$1" --height "$2" \
      --seconds "$seconds" --store "$store/s.db" --report - 2>/dev/null | python3 -c "$summary")
    rm -rf "$store"
    webrun=$(node bench/web_bench.mjs "$web" fps "$scene" "$1" "$2" "$seconds" | python3 -c "$summary")
    python3 -c "import sys
n, w = sys.argv[3].split(' ', 1), sys.argv[4].split(' ', 1)
print(f'{sys.argv[1]} {sys.argv[2]}: native {float(n[0]):.1f} fps, web {float(w[0]):.1f} fps, web frame {float(n[0]) / float(w[0]):.2f}x the native one')
print(f'  ms per frame, native: {n[1]}')
print(f'  ms per frame, web:    {w[1]}')" "$scene" "$1x$2" "$native" "$webrun"
    echo "  browser trace, ms per frame shown: $(node bench/web_frame_trace.mjs "$web" "$scene" "$1" "$2")"
  done
done

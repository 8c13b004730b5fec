#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds farecity and runs every test (windowed ones under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"  # a shared machine may want fewer
bash scripts/install-deps.sh
# The generated scenes are checked in as their scripts write them.
python3 scripts/make-game-scene.py --check
python3 scripts/make-work-scene.py --check
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
cd build
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$jobs" --timeout 600

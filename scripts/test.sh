#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds farecity and runs every test (windowed ones under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"  # a shared machine may want fewer
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
cd build
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$jobs" --timeout 600

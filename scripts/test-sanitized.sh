#!/usr/bin/env bash
# Builds farecity and its fuzzers with AddressSanitizer and UndefinedBehaviorSanitizer (clang,
# into build-sanitize/) and runs every test under them (windowed ones under Xvfb). Any
# sanitizer report or failed test fails the script. Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"  # a shared machine may want fewer

CC=clang-16 CXX=clang++-16 cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFARECITY_SANITIZE=ON -DFARECITY_FUZZ=ON -DFARECITY_BENCH=OFF
cmake --build build-sanitize -j"$jobs"

source scripts/sanitizer-env.sh
# Mesa unloads its software driver when the last window closes, and what the driver still held
# would then count as leaked. Loaded with the program, it stays to the end.
preload=""
for driver in /usr/lib/*/dri/swrast_dri.so; do [ -e "$driver" ] && preload="LD_PRELOAD=$driver"; done

echo "== the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build-sanitize && xvfb-run -a -s "-screen 0 1280x720x24" env $preload \
  ctest --output-on-failure -j"$jobs" --timeout 600)

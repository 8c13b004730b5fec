#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds farecity and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARECITY_TESTS=OFF -DFARECITY_BENCH=OFF
cmake --build build -j"$(nproc)"
exec ./build/farecity "$@"

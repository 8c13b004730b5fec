#!/usr/bin/env bash
# Installs everything farecity needs to build, test and play on Debian 12.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  g++ cmake ninja-build pkg-config git python3 \
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libsdl2-dev librecast-dev libstb-dev \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  libgl-dev libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core \
  clang-16 libclang-rt-16-dev llvm-16

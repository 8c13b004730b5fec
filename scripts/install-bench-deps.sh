#!/bin/bash
# What the benchmarks' peers need beyond the build's own packages (scripts/install-deps.sh):
# Godot 3 headless for the Godot peers of ../shared/bench-peer.
set -eu
apt-get install -y godot3-server

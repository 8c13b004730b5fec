#!/bin/bash
# What the benchmarks' peers need beyond the build's own packages (scripts/install-deps.sh):
# Godot 3 headless for the Godot peers of ../shared/bench-peer, and Godot 3 with its GLES3
# renderer (the windowed build) for the drawing peer of bench/render_vs_peers.sh.
set -eu
apt-get install -y godot3-server godot3

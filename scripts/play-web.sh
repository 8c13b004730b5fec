#!/usr/bin/env bash
# Builds the web game (scripts/build-web.sh) and serves build-web/ on port PORT (default 8080) to
# this machine and its network: open http://THIS-MACHINE:8080/ on a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
port="${PORT:-8080}"
echo "farecity: serving build-web/ at http://$(hostname -I 2>/dev/null | awk '{print $1}'):$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 0.0.0.0 --directory build-web

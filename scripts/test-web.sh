#!/usr/bin/env bash
# The web build's tests: builds build-web/ (scripts/build-web.sh), runs the engine and game tests
# under node, plays the page in headless Chromium with touch (web/tests, screenshots in
# build-web/browser-shots/), and compares the headless reports of every scene and scripted play
# under node with the native build's in build/ (run scripts/test.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
bash scripts/build-web.sh
(cd build-web && ctest --output-on-failure --timeout 600)
# The browser's driver from npm; it downloads no browser and drives /usr/bin/chromium.
npm install --prefix web/tests --no-audit --no-fund --loglevel=error
node --test web/tests/
reports="$(mktemp -d)"
bash scripts/compare-reports.sh build "$reports/native"
FARECITY="node --no-experimental-fetch $PWD/build-web/farecity_node.js" bash scripts/compare-reports.sh build "$reports/web"
# The 103 s lap drifts: after it the taxi is 4 cm and 0.1 degrees away, its wheels' spin 3.6 degrees.
python3 scripts/compare-web-reports.py "$reports/native" "$reports/web" 0.01 --drifts city-lap
rm -rf "$reports"

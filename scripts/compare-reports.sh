#!/usr/bin/env bash
# Plays every scene and every scripted play headless (--seed 7) and writes their reports to OUT;
# with a second folder, compares each report with the one there byte for byte, leaving out the
# report's "profile" section (the phases' times, which differ from run to run).
#   bash scripts/compare-reports.sh BUILD OUT [BASELINE]
# FARECITY="node build-web/farecity_node.js" plays them with another program than BUILD/farecity.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: compare-reports.sh BUILD OUT [BASELINE]}"
out="${2:?usage: compare-reports.sh BUILD OUT [BASELINE]}"
baseline="${3:-}"
mkdir -p "$out"
play() {  # name scene seconds [script]
  local store; store="$(mktemp -d)"
  ${FARECITY:-"$build/farecity"} --headless --seed 7 --scene "$2" --seconds "$3" --store "$store/s.db" \
    ${4:+--input "$4"} --report "$out/$1.json" >/dev/null 2>&1 || echo "exit $? in $1" >> "$out/$1.json"
  rm -rf "$store"
}
for scene in scenes/*.json; do
  name="$(basename "$scene" .json)"
  play "scene-$name" "$name" 10 &
done
play camp Camp 8 tests/fixtures/play/camp.txt &
play city GameScene 15 tests/fixtures/play/city.txt &
play game GameScene 8 tests/fixtures/play/game.txt &
play house HouseScene 64 tests/fixtures/play/house.txt &
play shop ShopScene 7 tests/fixtures/play/shop.txt &
play work WorkScene 124 tests/fixtures/play/work.txt &
for s in death lap options out-and-in roof; do
  secs=$(awk '!/^#/ && NF {t=$1} END {print int(t) + 3}' "scripts/city-play/$s.txt")
  play "city-$s" GameScene "$secs" "scripts/city-play/$s.txt" &
done
wait
[ -z "$baseline" ] && exit 0
status=0
for f in "$baseline"/*.json; do
  if ! python3 - "$f" "$out/$(basename "$f")" <<'PY'
import json, sys
def load(path):
    with open(path) as f:
        text = f.read()
    try:
        report = json.loads(text)
    except ValueError:
        return text
    report.pop("profile", None)
    return json.dumps(report, sort_keys=True)
sys.exit(0 if load(sys.argv[1]) == load(sys.argv[2]) else 1)
PY
  then echo "differs: $(basename "$f")"; status=1; fi
done
[ "$status" -eq 0 ] && echo "all $(ls "$baseline"/*.json | wc -l) reports identical"
exit "$status"

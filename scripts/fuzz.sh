#!/usr/bin/env bash
# Runs each fuzzer of build-sanitize/ (made by scripts/test-sanitized.sh) for FUZZ_SECONDS
# (default 60), all at once, from the seeds in fuzz/seeds/ and the game's small scenes. A fault
# that any of them finds fails the script, which shows the report and where the input was kept.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
fuzz_seconds="${FUZZ_SECONDS:-60}"
source scripts/sanitizer-env.sh

echo "== the fuzzers, ${fuzz_seconds} s each"
# Their files are written and removed thousands of times a second: keep them in memory.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
work="$root/build-sanitize/fuzz"
rm -rf "$work"
targets=(scene input_script command_line store_tool nav_cache numbers)
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  # libFuzzer takes one dictionary: the target's words, and the numbers that all share.
  cat "$root/fuzz/dicts/numbers.dict" >"$work/$target/words.dict"
  [ ! -e "$root/fuzz/dicts/$target.dict" ] || cat "$root/fuzz/dicts/$target.dict" >>"$work/$target/words.dict"
  seeds=("$root/fuzz/seeds/$target")
  if [ "$target" = scene ]; then
    # The game's small scenes seed it too; the large ones would only slow every run.
    mkdir -p "$work/scene/scenes"
    find "$root/scenes" -name '*.json' -size -8k -exec cp {} "$work/scene/scenes/" \;
    seeds+=("$work/scene/scenes")
  fi
  "$root/build-sanitize/fuzz_$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -dict="$work/$target/words.dict" -print_final_stats=1 -artifact_prefix="$work/$target/findings/" \
    "$work/$target/corpus" "${seeds[@]}" >"$work/$target/log.txt" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log.txt" | tail -1)
  # A target's own figures (how far its inputs got), as "name: N" lines.
  own=$(sed -n "s/^stat::${target}_\([a-z_]*\): *\([0-9]*\)/\1 \2/p" "$work/$target/log.txt" | tr '\n' ' ')
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-0} inputs, no fault${own:+ ($own)}"
  else
    failed=1
    echo "fuzz_$target: a fault (exit status $status) after ${runs:-?} inputs; the input is in"
    ls "$work/$target/findings/"
    # The report, without libFuzzer's progress lines.
    grep -v -E '^#[0-9]+ |^INFO: ' "$work/$target/log.txt" | tail -80
  fi
done
exit "$failed"

#!/bin/bash
# Runs every fuzz target of a fuzz build for a bounded time, several at
# once (plain processes, no libFuzzer jobs or workers), each on its own
# corpus folder, seeded from its seed corpus and its regression inputs.
# Usage: fuzz/run.sh BUILDDIR SECONDS PARALLEL [TARGET...]
# Prints each target's executions as libFuzzer reported them, and exits
# non-zero when any target left a crash input (in BUILDDIR/fuzz/artifacts).
set -eu
build=$(cd "$1" && pwd)
time=$2
par=$3
shift 3
src=$(cd "$(dirname "$0")/.." && pwd)
out=$build/fuzz
targets=${*:-$(cd "$out" && ls fuzz_* | sed 's/^fuzz_//')}

mkdir -p "$out/logs"
for t in $targets; do
  # Findings of an earlier run are in its log; kept ones in fuzz/regressions.
  rm -rf "$out/artifacts/$t"
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
done

# One target: the writable corpus first, then the read-only seed folders.
runone() {
  t=$1
  regs=""
  [ -d "$src/fuzz/regressions/$t" ] && regs="$src/fuzz/regressions/$t"
  ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1} UBSAN_OPTIONS=print_stacktrace=1 \
    "$out/fuzz_$t" -max_total_time="$time" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t/" \
    "$out/corpus/$t" "$out/seeds/$t" $regs >"$out/logs/$t.log" 2>&1 || true
}

echo "Fuzzing for ${time} s each, ${par} at a time: $targets"
running=0
for t in $targets; do
  runone "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$par" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for t in $targets; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  found=$(ls "$out/artifacts/$t" | wc -l)
  printf '%-10s %12s executions  %s finding(s)\n' "$t" "${execs:-?}" "$found"
  if [ "$found" -ne 0 ] || [ -z "$execs" ]; then
    status=1
    ls "$out/artifacts/$t" | sed "s|^|    $out/artifacts/$t/|"
    [ -z "$execs" ] && echo "    no final statistics: see $out/logs/$t.log"
  fi
done
exit $status

#!/usr/bin/env bash
# Runs each fuzz target for SECONDS on a copy of its seed corpus, JOBS at a
# time, and prints one line per target: its name, inputs run, result.
# usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
jobs="${3:-4}"
shift $(( $# >= 3 ? 3 : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_template fuzz_section fuzz_text fuzz_project fuzz_fill)

# Scratch files live in memory where there is room: the program syncs what it saves.
scratch="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work="$(mktemp -d "$scratch/tavrimo-fuzz-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT

run_one() {
  local t="$1"
  local bin="$build/fuzz/$t"
  [ -x "$bin" ] || { echo "$t: not built (configure with clang: CXX=clang++-14)"; return 1; }
  mkdir -p "$work/$t/corpus" "$work/$t/crashes"
  cp "$here/corpus/$t/"* "$work/$t/corpus/" 2>/dev/null || true
  local status=0
  (cd "$work/$t" && TMPDIR="$work/$t" "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$work/$t/crashes/" corpus >"$work/$t/log" 2>&1) || status=$?
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo '?')"
  if [ "$status" -eq 0 ]; then
    echo "$t: $runs inputs in ${seconds} s, clean"
  else
    echo "$t: FAILED after $runs inputs (exit $status); its input and log:"
    ls "$work/$t/crashes/"
    mkdir -p "$build/fuzz-failures/$t"
    cp "$work/$t/crashes/"* "$work/$t/log" "$build/fuzz-failures/$t/" 2>/dev/null || true
    tail -40 "$work/$t/log"
    return 1
  fi
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" >"$work/$t.result" 2>&1 &
  pids+=($!)
  names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$work/${names[$i]}.result"
done
exit $failed

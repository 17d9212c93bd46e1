#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs them.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target for SECONDS (default 60), one after
#                                          another (FUZZ_JOBS=2 runs two at a time)
#   scripts/fuzz.sh --replay [TARGET...]    run each target once over its seed inputs (what CI does)
# Fuzzing starts from a copy of the checked-in seeds, build-fuzz/fuzz-corpus/<target>/, which
# grows from run to run; fuzz/corpus/ itself is never written. A crash, a leak, undefined
# behaviour or a timeout ends the target and is kept in build-fuzz/fuzz-artifacts/<target>/;
# the script then fails. Logs are in build-fuzz/fuzz-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=fuzz
seconds=60
if [ "${1:-}" = "--replay" ]; then
  mode=replay
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

scripts/setup.sh clang libclang-rt-14-dev
build_dir=$root/build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINDEXER_FUZZ=ON -DINDEXER_BUILD_TESTS=OFF -DINDEXER_BUILD_BENCHMARKS=OFF \
  -DINDEXER_BUILD_DESKTOP=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_targets --parallel 2

targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

# Longer inputs for the readers of source text, so that lines longer than the scanners'
# 7998-byte pieces occur.
max_len_of() {
  case "$1" in
    fuzz_scanners | fuzz_text_reader) echo 20000 ;;
    *) echo 4096 ;;
  esac
}

mkdir -p "$build_dir/fuzz-logs"
# The targets write their input to a file at every run, and consolidation flushes the file
# system each time: their scratch directories go on a memory file system when there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
run_target() {
  local target=$1
  local binary=$build_dir/fuzz/$target
  local seeds=$root/fuzz/corpus/$target
  local log=$build_dir/fuzz-logs/$target.log
  local artifacts=$build_dir/fuzz-artifacts/$target/
  mkdir -p "$artifacts"
  local options=(-artifact_prefix="$artifacts" -timeout=10 -rss_limit_mb=2048
                 -max_len="$(max_len_of "$target")" -print_final_stats=1)
  local status=0
  if [ "$mode" = replay ]; then
    "$binary" "${options[@]}" -runs=0 "$seeds" >"$log" 2>&1 || status=$?
  else
    local corpus=$build_dir/fuzz-corpus/$target
    mkdir -p "$corpus"
    cp -n "$seeds"/* "$corpus"/
    "$binary" "${options[@]}" -max_total_time="$seconds" "$corpus" >"$log" 2>&1 || status=$?
  fi
  local executed
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    printf '%-26s ok      %12s inputs\n' "$target" "${executed:-?}"
  else
    printf '%-26s FAILED  %12s inputs  (exit %d; see %s)\n' "$target" "${executed:-?}" "$status" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|artifact_prefix)|Test unit written' "$log" | head -5 | sed 's/^/    /'
  fi
  return "$status"
}

jobs=${FUZZ_JOBS:-1}
failed=0
running=0
for target in "${targets[@]}"; do
  if [ ! -d "fuzz/corpus/$target" ]; then
    echo "unknown fuzz target: $target" >&2
    exit 2
  fi
  run_target "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets in a clang tree of their own and runs each of them: first every input
# kept in fuzz/regressions/<target>/, then a fuzzing run of SECONDS on the target's seeds.
#
#   bash fuzz/run.sh [BUILD_DIR [SECONDS]]      defaults: build-fuzz, 3
#
# FUZZ_SEED fixes libFuzzer's random seed (0, the default, draws one), so that a run can be
# repeated exactly.
# FUZZ_TARGETS="fuzz_ini fuzz_lines" runs only those; FUZZ_JOBS sets how many run at once (all
# cores by default). The corpus a run grows stays in BUILD_DIR/fuzz/corpus/<target>/, so a later
# run goes on from it; a crashing input lands in BUILD_DIR/fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-fuzz}
seconds=${2:-3}
jobs=${FUZZ_JOBS:-$(nproc)}
seed=${FUZZ_SEED:-0}

# Every library is instrumented for coverage and checked by the sanitizers; undefined behaviour
# stops the run like a crash does.
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build_dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" -DTIVERAN_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target tiveran_fuzz -j "$(nproc)"

work=$(cd "$build_dir" && pwd)/fuzz
targets=${FUZZ_TARGETS:-$(find "$work" -maxdepth 1 -name 'fuzz_*' -type f -executable -printf '%f\n' | sort)}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/fuzz/lsan.supp:print_suppressions=0}
# LeakSanitizer cannot run under ptrace (a debugger, some containers); the fuzzing goes on without it.
if ! "$work/fuzz_lines" -runs=0 >"$work/lsan-probe.log" 2>&1; then
  if grep -q "LeakSanitizer has encountered a fatal error" "$work/lsan-probe.log"; then
    echo "LeakSanitizer cannot run here: leak detection off"
    export ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}"
  fi
fi

run_target() {
  local target=$1 bin="$work/$1" log="$work/logs/$1.log"
  local seeds="$work/seeds/$target" corpus="$work/corpus/$target" artifacts="$work/artifacts/$target/"
  rm -rf "$seeds"
  mkdir -p "$corpus" "$artifacts" "$work/logs"
  : >"$log"
  if ! "$bin" --write-seeds="$seeds" >>"$log" 2>&1; then
    echo "FAIL $target: its seeds could not be written"; cat "$log"; return 1
  fi
  local kept=(fuzz/regressions/"$target"/*)
  if [ -e "${kept[0]}" ] && ! "$bin" -rss_limit_mb=2048 -timeout=10 "${kept[@]}" >>"$log" 2>&1; then
    echo "FAIL $target: a kept regression input fails again"; tail -n 60 "$log"; return 1
  fi
  if ! "$bin" -max_total_time="$seconds" -seed="$seed" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$corpus" "$seeds" >>"$log" 2>&1; then
    echo "FAIL $target: see $log and $artifacts"; tail -n 60 "$log"; return 1
  fi
  # The last status line: "#<runs> DONE cov: <edges> ft: <features> corp: <inputs>/<size> ...".
  local summary
  summary=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 | sed -E 's/^#([0-9]+)[[:space:]]+DONE[[:space:]]+(cov: [0-9]+ ft: [0-9]+ corp: [^ ]+).*/\1 runs, \2/')
  echo "ok   $target: $summary"
}
export -f run_target
export work seconds seed

printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}'

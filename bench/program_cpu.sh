#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU time of the real program under a virtual X server with a window manager, read from /proc:
#   program_cpu.sh start    PROGRAM LIBRARY            CPU from launch until the window is idle
#   program_cpu.sh chapters PROGRAM LIBRARY X Y COUNT  CPU per Down/Up key on the chapter list at X,Y
#   program_cpu.sh search   PROGRAM LIBRARY X Y COUNT  CPU per press of the search button at X,Y
# PROGRAM_CPU_FIRST="X Y [X Y ...]" clicks there first (a page button, an entry box), then
# PROGRAM_CPU_TYPE is typed; PROGRAM_CPU_SHOT names a screenshot taken at the end.
# PROGRAM_CPU_GREP="PATTERN" (search only) names the files the search reads, as a pattern below the
# library, e.g. "Books/kjv/[0-9][0-9].txt": the typed word is then looked for there by
# grep -c -i -F too, and the press is given as a ratio to grep's CPU (measured with perf).
# LIBRARY is a program folder; it is copied, so the run never changes it.
set -euo pipefail
if [[ -z "${PROGRAM_CPU_INSIDE_X:-}" ]]; then
  exec env PROGRAM_CPU_INSIDE_X=1 xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@"
fi
mode=$1 program=$(realpath "$2") library=$3
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null || true; [[ -n "${pid:-}" ]] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
cp -r "$library" "$work/lib"

# CPU nanoseconds of all the process's threads.
ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d\n", ns }'; }
# Waits until the process has used less than a millisecond of CPU in half a second.
await_idle() {
  local before after
  after=$(ticks "$1")
  while :; do
    before=$after
    sleep 0.5
    after=$(ticks "$1")
    (( after - before < 1000000 )) && break
  done
}

cd "$work/lib"
"$program" >/dev/null 2>&1 &
pid=$!
await_idle $pid
start_ms=$(( $(ticks $pid) / 1000000 ))
if [[ $mode == start ]]; then
  echo "start-up CPU: $start_ms ms"
  exit 0
fi

x=$4 y=$5 count=$6
read -r -a first <<<"${PROGRAM_CPU_FIRST:-}"
for ((i = 0; i + 1 < ${#first[@]}; i += 2)); do
  xdotool mousemove "${first[i]}" "${first[i + 1]}" click 1
  await_idle $pid
done
if [[ -n "${PROGRAM_CPU_TYPE:-}" ]]; then
  xdotool type "$PROGRAM_CPU_TYPE"
  await_idle $pid
fi
if [[ $mode == chapters ]]; then
  xdotool mousemove "$x" "$y" click 1
  sleep 0.5
  xdotool key Escape
fi
await_idle $pid
started=$(date +%s%N)
before=$(ticks $pid)
for ((i = 0; i < count; i++)); do
  if [[ $mode == search ]]; then
    xdotool mousemove "$x" "$y" click 1
  elif ((i % 2 == 0)); then
    xdotool key Down
  else
    xdotool key Up
  fi
  sleep 0.2
done
await_idle $pid
after=$(ticks $pid)
# What the window uses while left alone for as long (a caret blinking in a focused box) is not
# the events' doing; the second figure leaves it out.
sleep "$(( ($(date +%s%N) - started) / 1000000 ))e-3"
quiet=$(( $(ticks $pid) - after ))
per_event=$(( (after - before - quiet) / 1000 / count ))
echo "$mode: $count, CPU $(( (after - before) / 1000000 )) ms, idle for as long $(( quiet / 1000000 )) ms," \
  "per event less idle $per_event us, per event $(( (after - before) / 1000 / count )) us"

# grep's CPU from its start to its end (perf stat's task clock, 30 runs), in the C locale, its
# fastest: what the shell spends starting it is not counted, so the reference is the strictest.
grep_us_per_run() {
  (
    cd "$work/lib"
    # shellcheck disable=SC2086  # the pattern is meant to expand
    LC_ALL=C perf stat -r 30 -x, -e task-clock grep -c -i -F -- "$PROGRAM_CPU_TYPE" $PROGRAM_CPU_GREP 2>&1 >/dev/null
  ) | awk -F, '$3 == "task-clock" { printf "%d\n", $1 * 1000 }'
}
if [[ $mode == search && -n "${PROGRAM_CPU_GREP:-}" ]]; then
  grep_us=$(command -v perf >/dev/null && grep_us_per_run || true)
  if [[ -n $grep_us && $grep_us -gt 0 ]]; then
    echo "grep -c -i -F over the same files: $grep_us us a run," \
      "ratio $(awk -v a=$per_event -v b="$grep_us" 'BEGIN { printf "%.2f", a / b }')"
  else
    echo "the ratio to grep needs perf (Debian package linux-perf) allowed to count a process's CPU"
  fi
fi
import -window root "${PROGRAM_CPU_SHOT:-/dev/null}" 2>/dev/null || true

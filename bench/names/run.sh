#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times `ruflist /M` on a generated list of names against its I/O floor (a
# program that only reads the list and writes 18 bytes per line), both
# pinned to one processor, and reports the peak memory of each.
#
#   bench/names/run.sh [BUILD_DIR] [COUNT] [CPU]
#
# BUILD_DIR is a configured tree (default build/default); COUNT the number
# of names (default 1000000); CPU the processor both run on (default 0). The
# two commands run in turns, nine times each, on a file in the page cache,
# so that both meet the same load of the machine; the best time of each
# counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
count=${2:-1000000}
cpu=${3:-0}
runs=9

cmake --build "$build" --target ruflist make_name_list ruflist_io_floor >/dev/null
ruflist=$build/bin/ruflist
floor=$build/bench/bin/ruflist_io_floor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bench/bin/make_name_list" "$count" > NAMEN.TXT
cat NAMEN.TXT >/dev/null
echo "NAMEN.TXT: $count Namen, $(wc -c < NAMEN.TXT) Bytes, CPU $cpu"

pinned() { taskset -c "$cpu" "$@"; }
run_floor() { pinned "$floor" NAMEN.TXT FLOOR.NAM; }
run_ruflist() { RUFLIST_PRINTER=/dev/null pinned "$ruflist" /M namen </dev/null >/dev/null; }

now() { date +%s%N; }
# The wall time, in nanoseconds, of one run of the command.
time_of() {
  local start
  start=$(now)
  "$@"
  echo $(($(now) - start))
}

floor_ns=0
ruflist_ns=0
for ((i = 0; i < runs; i++)); do
  elapsed=$(time_of run_floor)
  if ((floor_ns == 0 || elapsed < floor_ns)); then floor_ns=$elapsed; fi
  elapsed=$(time_of run_ruflist)
  if ((ruflist_ns == 0 || elapsed < ruflist_ns)); then ruflist_ns=$elapsed; fi
done
records=$(($(wc -c < NAMEN.NAM) / 18))

# Peak resident memory of one run, in kilobytes.
floor_kb=$(/usr/bin/time -f %M taskset -c "$cpu" "$floor" NAMEN.TXT FLOOR.NAM 2>&1 | tail -n 1)
ruflist_kb=$(RUFLIST_PRINTER=/dev/null /usr/bin/time -f %M taskset -c "$cpu" "$ruflist" /M namen 2>&1 </dev/null >/dev/null | tail -n 1)

awk -v f="$floor_ns" -v r="$ruflist_ns" -v n="$records" -v fm="$floor_kb" -v rm="$ruflist_kb" 'BEGIN {
  printf "I/O floor: %8.1f ms  %6.1f MB\n", f / 1e6, fm / 1024
  printf "ruflist:   %8.1f ms  %6.1f MB  (%d Datensaetze, %.2f mal die Untergrenze)\n", r / 1e6, rm / 1024, n, r / f
}'

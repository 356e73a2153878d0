#!/usr/bin/env bash
# Times `ruflist /M` on a list of a million names against `cp` of the same
# file, and reports the peak memory of ruflist.
# Usage: bench/names/run.sh [BUILD_DIR] [COUNT]   (default build/default, 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
count=${2:-1000000}
runs=5

cmake --build "$build" --target ruflist make_name_list >/dev/null
ruflist=$build/bin/ruflist
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bin/make_name_list" "$count" > NAMEN.TXT
echo "NAMEN.TXT: $count Namen, $(wc -c < NAMEN.TXT) Bytes"

now() { date +%s%N; }
# The best of $runs runs of a command, in milliseconds.
best() {
  local best_ns=0 start end
  for ((i = 0; i < runs; i++)); do
    rm -f NAMEN.NAM KOPIE.TXT
    start=$(now)
    "$@"
    end=$(now)
    if ((best_ns == 0 || end - start < best_ns)); then best_ns=$((end - start)); fi
  done
  echo $((best_ns / 1000))
}

copy() { cp NAMEN.TXT KOPIE.TXT; }
convert() { RUFLIST_PRINTER=/dev/null "$ruflist" /M namen </dev/null >/dev/null; }
cp_us=$(best copy)
ruflist_us=$(best convert)
records=$(($(wc -c < NAMEN.NAM) / 18))
peak_kb=$(RUFLIST_PRINTER=/dev/null /usr/bin/time -f %M "$ruflist" /M namen 2>&1 </dev/null >/dev/null)

awk -v c="$cp_us" -v r="$ruflist_us" -v n="$records" -v m="$peak_kb" 'BEGIN {
  printf "cp:      %9.1f ms\n", c / 1000
  printf "ruflist: %9.1f ms  (%d Datensaetze, %.1f mal cp)\n", r / 1000, n, r / c
  printf "ruflist: %9.1f MB Speicher hoechstens (maximum resident set size)\n", m / 1024
}'


#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times umsetzen on a large generated grammar source against its I/O floor
# (the source read twice and as many bytes written as the compiled grammar
# holds), both pinned to one processor, and shows umsetzen's peak memory.
#
#   bench/translator/run.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR is a configured and built tree (default build/default, built
# with `cmake --build BUILD_DIR --target umsetzen umsetzen_bench_source
# umsetzen_io_floor umsetzen_token_pass`); MEGABYTES is the size of the source
# (default 24). The commands run in turns, nine times each, on a file in the
# page cache, so that all meet the same load of the machine; the best time of
# each counts. CPU (default 0) is the processor they are pinned to. Beside
# umsetzen and its floor, the token reading alone is timed: the source read
# twice through the token reader, every token dropped.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/default}
megabytes=${2:-24}
cpu=${CPU:-0}
umsetzen=$build/bin/umsetzen
generator=$build/bin/umsetzen_bench_source
floor=$build/bin/umsetzen_io_floor
tokens=$build/bin/umsetzen_token_pass
for tool in "$umsetzen" "$generator" "$floor" "$tokens"; do
  [[ -x $tool ]] || {
    echo "missing $tool: build the targets umsetzen, umsetzen_bench_source, umsetzen_io_floor and umsetzen_token_pass" >&2
    exit 1
  }
done
umsetzen=$(realpath "$umsetzen")
floor=$(realpath "$floor")
tokens=$(realpath "$tokens")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/BENCH.BGR" "$megabytes"
size=$(stat -c %s "$work/BENCH.BGR")
cat "$work/BENCH.BGR" >/dev/null

cd "$work"
taskset -c "$cpu" "$umsetzen" bench >/dev/null
gra=$(stat -c %s BENCH.GRA)

now() { date +%s%N; }

# The wall time, in nanoseconds, of one run of the command on one processor.
time_of() {
  local start
  start=$(now)
  taskset -c "$cpu" "$@" >/dev/null
  echo $(($(now) - start))
}

floor_ns=0
umsetzen_ns=0
tokens_ns=0
for _ in 1 2 3 4 5 6 7 8 9; do
  elapsed=$(time_of "$floor" BENCH.BGR FLOOR.GRA "$gra")
  if ((floor_ns == 0 || elapsed < floor_ns)); then floor_ns=$elapsed; fi
  elapsed=$(time_of "$umsetzen" bench)
  if ((umsetzen_ns == 0 || elapsed < umsetzen_ns)); then umsetzen_ns=$elapsed; fi
  elapsed=$(time_of "$tokens" BENCH.BGR)
  if ((tokens_ns == 0 || elapsed < tokens_ns)); then tokens_ns=$elapsed; fi
done

# Peak resident memory of one run, in kilobytes.
if [[ -x /usr/bin/time ]]; then
  peak_kb=$(/usr/bin/time -f %M taskset -c "$cpu" "$umsetzen" bench 2>&1 >/dev/null | tail -n 1)
else
  peak_kb=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' taskset -c "$cpu" "$umsetzen" bench)
fi

echo "console of umsetzen:"
"$umsetzen" bench | sed 's/^/  /'
awk -v size="$size" -v gra="$gra" -v fl="$floor_ns" -v um="$umsetzen_ns" -v tk="$tokens_ns" \
    -v peak="$peak_kb" -v cpu="$cpu" 'BEGIN {
  printf "source      %.1f MB (compiled grammar %.1f MB), processor %s\n", size / 1048576, gra / 1048576, cpu
  printf "I/O floor   %.1f ms (the source read twice, the grammar'"'"'s bytes written)\n", fl / 1e6
  printf "umsetzen    %.1f ms (%.0f MB/s of source, both passes)\n", um / 1e6, size / 1048576 / (um / 1e9)
  printf "ratio       %.2f x the floor (target: at most 3)\n", um / fl
  printf "tokens only %.1f ms = %.2f x the floor (the source read twice through the token reader)\n", tk / 1e6, tk / fl
  printf "peak memory %.1f MB (target: under 16)\n", peak / 1024
}'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times umsetzen on a large generated grammar source against its I/O floor
# (the source read twice, the grammar's bytes written into a new file that is
# synced and renamed over the target, the folder synced), both pinned to one
# processor, and shows umsetzen's peak memory.
#
#   bench/translator/run.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR is a configured and built tree (default build/default, built
# with `cmake --build BUILD_DIR --target umsetzen umsetzen_bench_source
# umsetzen_io_floor umsetzen_token_pass umsetzen_cpu_time`); MEGABYTES is the
# size of the source (default 24). Each run is judged by its processor time,
# user and system together: the wall time of a run that syncs waits on the
# disk. The commands run in turns, RUNS times each (default 11), on a file in
# the page cache, so that all meet the same load of the machine; the best
# time of each counts. CPU (default 0) is the processor they are pinned to.
# Beside umsetzen and its floor, the token reading alone is timed: the source
# read twice through the token reader, every token dropped. BASELINE, when
# set, is another umsetzen timed in the same turns, for a before and after.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/default}
megabytes=${2:-24}
cpu=${CPU:-0}
runs=${RUNS:-11}
umsetzen=$build/bin/umsetzen
generator=$build/bench/bin/umsetzen_bench_source
floor=$build/bench/bin/umsetzen_io_floor
tokens=$build/bench/bin/umsetzen_token_pass
cpu_time=$build/bench/bin/umsetzen_cpu_time
for tool in "$umsetzen" "$generator" "$floor" "$tokens" "$cpu_time" ${BASELINE:+"$BASELINE"}; do
  [[ -x $tool ]] || {
    echo "missing $tool: build the targets umsetzen, umsetzen_bench_source, umsetzen_io_floor, umsetzen_token_pass and umsetzen_cpu_time" >&2
    exit 1
  }
done
umsetzen=$(realpath "$umsetzen")
floor=$(realpath "$floor")
tokens=$(realpath "$tokens")
cpu_time=$(realpath "$cpu_time")
baseline=${BASELINE:+$(realpath "$BASELINE")}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/BENCH.BGR" "$megabytes"
size=$(stat -c %s "$work/BENCH.BGR")
cat "$work/BENCH.BGR" >/dev/null

cd "$work"
taskset -c "$cpu" "$umsetzen" bench >/dev/null
gra=$(stat -c %s BENCH.GRA)

# "MICROSECONDS KILOBYTES" of one run of the command on one processor: its
# processor time and its peak memory.
measure() { taskset -c "$cpu" "$cpu_time" "$@"; }

best() { if (($2 == 0 || $1 < $2)); then echo "$1"; else echo "$2"; fi; }

floor_us=0
umsetzen_us=0
tokens_us=0
baseline_us=0
peak_kb=0
for ((i = 0; i < runs; ++i)); do
  read -r elapsed _ < <(measure "$floor" BENCH.BGR FLOOR.GRA "$gra")
  floor_us=$(best "$elapsed" "$floor_us")
  read -r elapsed peak_kb < <(measure "$umsetzen" bench)
  umsetzen_us=$(best "$elapsed" "$umsetzen_us")
  read -r elapsed _ < <(measure "$tokens" BENCH.BGR)
  tokens_us=$(best "$elapsed" "$tokens_us")
  if [[ -n $baseline ]]; then
    read -r elapsed _ < <(measure "$baseline" bench)
    baseline_us=$(best "$elapsed" "$baseline_us")
  fi
done

echo "console of umsetzen:"
"$umsetzen" bench | sed 's/^/  /'
awk -v size="$size" -v gra="$gra" -v fl="$floor_us" -v um="$umsetzen_us" -v tk="$tokens_us" \
    -v base="$baseline_us" -v peak="$peak_kb" -v cpu="$cpu" -v runs="$runs" 'BEGIN {
  printf "source      %.1f MB (compiled grammar %.1f MB), processor %s, best of %d\n", size / 1048576, gra / 1048576, cpu, runs
  printf "I/O floor   %.1f ms of processor time (the source read twice, the grammar'"'"'s bytes written, synced, renamed)\n", fl / 1e3
  printf "umsetzen    %.1f ms (%.0f MB/s of source, both passes)\n", um / 1e3, size / 1048576 / (um / 1e6)
  printf "ratio       %.2f x the floor (target: at most 4)\n", um / fl
  printf "tokens only %.1f ms = %.2f x the floor (the source read twice through the token reader)\n", tk / 1e3, tk / fl
  if (base > 0) printf "baseline    %.1f ms = %.2f x the floor; umsetzen takes %.2f of its time\n", base / 1e3, base / fl, um / base
  printf "peak memory %.1f MB (target: about 3)\n", peak / 1024
}'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times grammatik graph against grammatik pruefen on a valid grammar source
# of 990 rules (20 MB by default), both pinned to one processor, by their
# processor time (user and system together), best of RUNS (default 7) in
# turns, and shows the peak memory of each and the size of the picture.
#
#   bench/grammatik/run.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR is a configured and built tree (default build/default, with the
# targets grammatik, umsetzen_bench_source and umsetzen_cpu_time).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/one_processor.sh

source bench/grammatik/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/BENCH.BGR" "$megabytes" 990
size=$(stat -c %s "$work/BENCH.BGR")
cd "$work"
"$grammatik" pruefen -Wno-rekursion -Wno-unerreichbar bench

pruefen_us=0 graph_us=0 part_us=0 pruefen_kb=0 graph_kb=0
for ((i = 0; i < runs; ++i)); do
  read -r elapsed pruefen_kb < <(measure "$grammatik" pruefen -Wno-rekursion bench)
  pruefen_us=$(best "$elapsed" "$pruefen_us")
  read -r elapsed graph_kb < <(measure "$grammatik" graph -o BENCH.DOT bench)
  graph_us=$(best "$elapsed" "$graph_us")
  read -r elapsed _ < <(measure "$grammatik" graph --regel=Regel1 --tiefe=2 -o TEIL.DOT bench)
  part_us=$(best "$elapsed" "$part_us")
done
dot_size=$(stat -c %s BENCH.DOT)
edges=$(grep -c -- ' -> ' BENCH.DOT)

awk -v size="$size" -v ds="$dot_size" -v edges="$edges" -v pr="$pruefen_us" -v gr="$graph_us" -v pa="$part_us" \
    -v pk="$pruefen_kb" -v gk="$graph_kb" -v cpu="$cpu" -v runs="$runs" 'BEGIN {
  printf "source          %.1f MB, 990 rules, processor %s, best of %d\n", size / 1048576, cpu, runs
  printf "pruefen         %.1f ms of processor time, peak %.1f MB\n", pr / 1e3, pk / 1024
  printf "graph           %.1f ms = %.2f x pruefen (target: at most 1), peak %.1f MB; picture %.1f MB, %d edges\n", gr / 1e3, gr / pr, gk / 1024, ds / 1048576, edges
  printf "graph, a part   %.1f ms = %.2f x pruefen (--regel=Regel1 --tiefe=2)\n", pa / 1e3, pa / pr
}'

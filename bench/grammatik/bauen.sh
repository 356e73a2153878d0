#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times grammatik bauen against the three steps by hand (umsetzen, grammatik
# wortklassen, silben; their times summed) on a valid grammar source of 990
# rules (20 MB by default), all pinned to one processor, by their processor
# time (user and system together), best of RUNS (default 7) in turns, and
# shows the peak memory of each and the size of the compiled grammar.
#
#   bench/grammatik/bauen.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR is a configured and built tree (default build/default, with the
# targets grammatik, umsetzen, silben, umsetzen_bench_source and
# umsetzen_cpu_time).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/one_processor.sh

programs=(umsetzen silben)
source bench/grammatik/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/BENCH.BGR" "$megabytes" 990
size=$(stat -c %s "$work/BENCH.BGR")
cd "$work"
"$bin/grammatik" bauen -Wno-rekursion -Wno-unerreichbar bench >/dev/null

# The steps' warnings are not shown.
quiet() { measure "$@" 2>/dev/null; }

bauen_us=0 hand_us=0 bauen_kb=0 hand_kb=0
for ((i = 0; i < runs; ++i)); do
  read -r elapsed bauen_kb < <(quiet "$bin/grammatik" bauen -Wno-rekursion -Wno-unerreichbar bench)
  bauen_us=$(best "$elapsed" "$bauen_us")
  read -r u ukb < <(quiet "$bin/umsetzen" bench)
  read -r w wkb < <(quiet "$bin/grammatik" wortklassen BENCH.GRA BENCH.GRA)
  read -r s skb < <(quiet "$bin/silben" bench)
  hand_us=$(best $((u + w + s)) "$hand_us")
  hand_kb=$(most "$(most "$ukb" "$wkb")" "$skb")
done
gra_size=$(stat -c %s BENCH.GRA)

awk -v size="$size" -v gs="$gra_size" -v b="$bauen_us" -v h="$hand_us" -v bk="$bauen_kb" -v hk="$hand_kb" \
    -v cpu="$cpu" -v runs="$runs" 'BEGIN {
  printf "source          %.1f MB, 990 rules, processor %s, best of %d; compiled grammar %.1f MB\n", size / 1048576, cpu, runs, gs / 1048576
  printf "by hand         %.1f ms of processor time (umsetzen + wortklassen + silben), peak %.1f MB (the largest step)\n", h / 1e3, hk / 1024
  printf "bauen           %.1f ms = %.2f x by hand (target: at most 1), peak %.1f MB\n", b / 1e3, b / h, bk / 1024
}'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times grammatik beispiel, pinned to one processor, by processor time
# (user and system together), best of RUNS (default 7) in turns: 1000
# sentences of the bundled example, and the first sentence of --silben 12 on
# the valid grammar source of 990 rules (20 MB by default) against
# grammatik pruefen on it; shows the peak memory of each.
#
#   bench/grammatik/beispiel.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR is a configured and built tree (default build/default, with the
# targets grammatik, umsetzen_bench_source and umsetzen_cpu_time).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/one_processor.sh

source bench/grammatik/setup.sh
example=$(realpath examples/beispiel.bgr)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/GEN.BGR" "$megabytes" 990
# Its alternatives of a reference and a condition make cycles of rules
# through items of no syllable, which have infinitely many derivations;
# each condition becomes the word class VERB, so that every sequence has
# two items of at least one syllable.
LC_ALL=C sed -E 's/\([a-z][^ ]*/Verb/g' "$work/GEN.BGR" > "$work/BENCH.BGR"
rm "$work/GEN.BGR"
cp "$example" "$work/beispiel.bgr"
size=$(stat -c %s "$work/BENCH.BGR")
cd "$work"
# The source must give a sentence of 12 syllables, without a cycle of
# rules through items of no syllable.
"$grammatik" beispiel -Wno-rekursion -Wno-unerreichbar --silben 12 -n 1 --seed 1 bench > /dev/null

example_us=0 pruefen_us=0 silben_us=0 example_kb=0 pruefen_kb=0 silben_kb=0
for ((i = 0; i < runs; ++i)); do
  read -r elapsed example_kb < <(measure "$grammatik" beispiel -Wno-rekursion -n 1000 --seed 1 beispiel)
  example_us=$(best "$elapsed" "$example_us")
  read -r elapsed pruefen_kb < <(measure "$grammatik" pruefen -Wno-rekursion -Wno-unerreichbar bench)
  pruefen_us=$(best "$elapsed" "$pruefen_us")
  read -r elapsed silben_kb < <(measure "$grammatik" beispiel -Wno-rekursion -Wno-unerreichbar --silben 12 -n 1 --seed 1 bench)
  silben_us=$(best "$elapsed" "$silben_us")
done

awk -v size="$size" -v ex="$example_us" -v pr="$pruefen_us" -v si="$silben_us" -v ek="$example_kb" \
    -v pk="$pruefen_kb" -v sk="$silben_kb" -v cpu="$cpu" -v runs="$runs" 'BEGIN {
  printf "example, 1000 sentences   %.1f ms of processor time (target: at most 50), peak %.1f MB\n", ex / 1e3, ek / 1024
  printf "source                    %.1f MB, 990 rules, processor %s, best of %d\n", size / 1048576, cpu, runs
  printf "pruefen                   %.1f ms, peak %.1f MB\n", pr / 1e3, pk / 1024
  printf "--silben 12, one sentence %.1f ms = %.2f x pruefen (target: at most 2), peak %.1f MB\n", si / 1e3, si / pr, sk / 1024
}'

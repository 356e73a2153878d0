#!/bin/sh
# SPDX-License-Identifier: MIT
# bench/syllables/run.sh [BUILD_DIR] [WORKDIR]
#
# Times silben on the benchmark grammars, pinned to one processor, against
# the I/O floor (silben_io_floor: the same file opened, renamed, read and
# written again, synced and renamed back, and nothing else) and against cp
# of the same file, and reports the peak memory (GNU time's maximum
# resident set size). BUILD_DIR (default build/default) holds silben in
# bin/ and silben_bench_grammar and silben_io_floor in bench/bin/; WORKDIR,
# a fresh temporary folder by default, receives the grammars.
set -eu
build=$(cd "${1:-build/default}" && pwd)
bin=$build/bin
tools=$build/bench/bin
work=${2:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"
runs=5

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# The least of $runs wall-clock times, in microseconds, of the command
# "$@" after the preparation in $prepare (not timed).
least_us() {
  best=
  i=0
  while [ "$i" -lt "$runs" ]; do
    eval "$prepare"
    t0=$(now_us)
    taskset -c 0 "$@" >/dev/null
    t1=$(now_us)
    t=$((t1 - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    i=$((i + 1))
  done
  echo "$best"
}

peak_kb() {
  eval "$prepare"
  /usr/bin/time -f %M taskset -c 0 "$@" 2>&1 >/dev/null | tail -n 1
}

bench() {  # NAME GENERATOR-ARGUMENTS...
  name=$1
  shift
  "$tools/silben_bench_grammar" "$@" >"$name.ORIG"
  size=$(wc -c <"$name.ORIG")
  prepare="cp $name.ORIG $name.GRA"
  silben_us=$(least_us "$bin/silben" "$name")
  silben_kb=$(peak_kb "$bin/silben" "$name")
  floor_us=$(least_us "$tools/silben_io_floor" "$name")
  prepare="rm -f $name.COPY"
  cp_us=$(least_us cp "$name.ORIG" "$name.COPY")
  awk -v n="$name" -v size="$size" -v s="$silben_us" -v f="$floor_us" -v c="$cp_us" -v kb="$silben_kb" 'BEGIN {
    printf "%-7s %9d bytes  silben %7.3f s  floor %7.3f s (x %4.1f)  cp %7.3f s (x %5.1f)  peak %6d KB (%.2f x file)\n",
      n, size, s / 1e6, f / 1e6, s / f, c / 1e6, s / c, kb, kb * 1024 / size }'
}

bench LAYERS layers
bench ZERO layers zero
bench BAD layers bad
bench LARGE large
echo "Grammatiken in $work"

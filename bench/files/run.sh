#!/bin/sh
# SPDX-License-Identifier: MIT
# bench/files/run.sh [BUILD_DIR] [COUNT]
#
# What a crowded folder costs a run: silben and umsetzen on a small grammar
# whose names exist as spelled, in an empty folder and in one of COUNT
# (default 100 000) other files, pinned to one processor; then umsetzen on
# a name that must be looked up without regard to case there. Each figure
# is the least processor time (user and system, through
# umsetzen_cpu_time) of RUNS runs (default 11), in microseconds, and the
# ratio of the crowded folder to the empty one.
set -eu
build=$(cd "${1:-build/default}" && pwd)
count=${2:-100000}
runs=${RUNS:-11}
bin=$build/bin
cpu=$build/bench/bin/umsetzen_cpu_time
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grammar='Aussage\r\n   Wer VERB : 0 |\r\n#\r\nWer\r\n   _Anna 2 2 0 0 0\r\n#\r\n'
for folder in empty crowded; do
  mkdir "$work/$folder"
  printf "$grammar" >"$work/$folder/K.BGR"
  (cd "$work/$folder" && "$bin/umsetzen" k >/dev/null && "$bin/grammatik" wortklassen K.GRA K.GRA)
done
(cd "$work/crowded" && seq -f 'other%06g.txt' 1 "$count" | xargs touch)

# The least processor time of $runs runs of "$@" in folder $1.
least() {
  folder=$1
  shift
  best=
  i=0
  while [ "$i" -lt "$runs" ]; do
    t=$(cd "$work/$folder" && taskset -c 0 "$cpu" "$@" | cut -d' ' -f1)
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    i=$((i + 1))
  done
  echo "$best"
}

report() {
  empty=$(least empty "$@")
  crowded=$(least crowded "$@")
  echo "$(basename "$1") $2: empty ${empty} us, $count files ${crowded} us, ratio $(echo "scale=2; $crowded / $empty" | bc)"
}

report "$bin/silben" k
report "$bin/umsetzen" k
# Not as spelled: K.BGR through the DOS lookup, once per name.
for folder in empty crowded; do mv "$work/$folder/K.BGR" "$work/$folder/k.bgr"; done
report "$bin/umsetzen" k

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs two builds of umsetzen on the same sources and tells whether every
# byte of their output, console and compiled grammar, is the same: for
# checking that a change for speed changes nothing else.
#
#   bench/translator/compare.sh OLD_UMSETZEN NEW_UMSETZEN [BUILD_DIR]
#
# The sources are the fuzz corpus of umsetzen and the generated benchmark
# source at 1 and 24 MB (BUILD_DIR, default build/default, holds the
# generator). Exits 1 when an output differs.
set -euo pipefail
cd "$(dirname "$0")/../.."

old=$(realpath "$1")
new=$(realpath "$2")
build=${3:-build/default}
generator=$build/bench/bin/umsetzen_bench_source
[[ -x $generator ]] || { echo "missing $generator: build the target umsetzen_bench_source" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sources"
for file in fuzz/corpus/umsetzen/*; do
  base=$(basename "$file")
  base=${base%.*}
  cp "$file" "$work/sources/${base^^}.BGR"
done
"$generator" "$work/sources/BENCH1.BGR" 1
"$generator" "$work/sources/BENCH24.BGR" 24

# Runs one build on every source, each in a folder of its own.
run_all() {
  local tool=$1 out=$2 source base
  mkdir "$out"
  for source in "$work"/sources/*.BGR; do
    base=$(basename "$source" .BGR)
    mkdir "$out/$base"
    cp "$source" "$out/$base/"
    (cd "$out/$base" && { "$tool" "$base" >console.txt 2>&1; echo "exit $?" >>console.txt; } && rm "$base.BGR")
  done
}
run_all "$old" "$work/old"
run_all "$new" "$work/new"
if diff -r "$work/old" "$work/new" >/dev/null; then
  echo "same output on $(ls "$work/sources" | wc -l) sources"
else
  diff -rq "$work/old" "$work/new" >&2 || true
  exit 1
fi

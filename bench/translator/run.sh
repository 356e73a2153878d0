#!/usr/bin/env bash
# Times umsetzen on a large generated grammar source against cp of the same
# file, and shows umsetzen's peak memory.
#
#   bench/translator/run.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR is a configured and built tree (default build/default, built
# with `cmake --build BUILD_DIR --target umsetzen umsetzen_bench_source`);
# MEGABYTES is the size of the source (default 24). The two commands run in
# turns, nine times each, on a file in the page cache, so that both meet the
# same load of the machine; the best time of each counts.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/default}
megabytes=${2:-24}
umsetzen=$build/bin/umsetzen
generator=$build/bin/umsetzen_bench_source
for tool in "$umsetzen" "$generator"; do
  [[ -x $tool ]] || { echo "missing $tool: build the targets umsetzen and umsetzen_bench_source" >&2; exit 1; }
done
umsetzen=$(realpath "$umsetzen")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" "$work/BENCH.BGR" "$megabytes"
size=$(stat -c %s "$work/BENCH.BGR")
cat "$work/BENCH.BGR" >/dev/null

now() { date +%s%N; }

# The wall time, in nanoseconds, of one run of the command.
time_of() {
  local start
  start=$(now)
  "$@" >/dev/null
  echo $(($(now) - start))
}

cd "$work"
cp_ns=0
umsetzen_ns=0
for _ in 1 2 3 4 5 6 7 8 9; do
  elapsed=$(time_of cp BENCH.BGR COPY.BGR)
  if ((cp_ns == 0 || elapsed < cp_ns)); then cp_ns=$elapsed; fi
  elapsed=$(time_of "$umsetzen" bench)
  if ((umsetzen_ns == 0 || elapsed < umsetzen_ns)); then umsetzen_ns=$elapsed; fi
done

# Peak resident memory of one run, in kilobytes.
if [[ -x /usr/bin/time ]]; then
  peak_kb=$(/usr/bin/time -f %M "$umsetzen" bench 2>&1 >/dev/null | tail -n 1)
else
  peak_kb=$(python3 -c 'import resource, subprocess, sys
subprocess.run([sys.argv[1], "bench"], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$umsetzen")
fi

echo "console of umsetzen:"
"$umsetzen" bench | sed 's/^/  /'
awk -v size="$size" -v gra="$(stat -c %s BENCH.GRA)" -v cp="$cp_ns" -v um="$umsetzen_ns" \
    -v peak="$peak_kb" 'BEGIN {
  printf "source      %.1f MB (compiled grammar %.1f MB)\n", size / 1048576, gra / 1048576
  printf "cp          %.1f ms\n", cp / 1e6
  printf "umsetzen    %.1f ms (%.0f MB/s of source, both passes)\n", um / 1e6, size / 1048576 / (um / 1e9)
  printf "ratio       %.2f x cp (target: at most 6)\n", um / cp
  printf "peak memory %.1f MB (target: under 16)\n", peak / 1024
}'

# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# What the benchmarks of grammatik share, sourced after one_processor.sh:
# BUILD_DIR and MEGABYTES from the script's arguments (default build/default
# and 20), CPU and RUNS from the environment (default 0 and 7). Sets build,
# megabytes, cpu, runs, generator (the source generator), cpu_time and bin
# (both made absolute) and grammatik, and stops unless these are built and
# every further program the script names in `programs` before it sources
# this.
build=${1:-build/default}
megabytes=${2:-20}
cpu=${CPU:-0}
runs=${RUNS:-7}
generator=$build/bench/bin/umsetzen_bench_source
cpu_time=$build/bench/bin/umsetzen_cpu_time
programs=(grammatik ${programs[@]+"${programs[@]}"})
require_built "the targets ${programs[*]}, umsetzen_bench_source and umsetzen_cpu_time" \
  "${programs[@]/#/$build/bin/}" "$generator" "$cpu_time"
bin=$(realpath "$build/bin")
grammatik=$bin/grammatik
cpu_time=$(realpath "$cpu_time")

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets and runs each for SECONDS (default 60) on its
# corpus in fuzz/corpus/<program>/. A crash, a failed property check, a leak
# or a time-out stops the run with a non-zero status and leaves the input
# that caused it in build/fuzz/findings/<program>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(umsetzen silben ruflist grammatik lsp)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

status=0
for t in "${targets[@]}"; do
  bin=build/fuzz/fuzz/fuzz_$t
  [[ -x $bin ]] || { echo "fuzz_$t fehlt" >&2; status=1; continue; }
  findings=build/fuzz/findings/$t
  work=build/fuzz/corpus/$t
  mkdir -p "$findings" "$work"
  echo "== fuzz_$t: $seconds s"
  # New inputs go to the scratch corpus in the build tree; the seeds in
  # fuzz/corpus stay as committed.
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" \
       >"build/fuzz/$t.log" 2>&1; then
    echo "fuzz_$t: Fund, siehe build/fuzz/$t.log und $findings/" >&2
    tail -40 "build/fuzz/$t.log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|cov: ' "build/fuzz/$t.log" | tail -3 || true
done
exit $status

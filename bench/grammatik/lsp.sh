#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times grammatik lsp on one processor on a generated source of MEGABYTES
# (default 1): diagnostics published after each small didChange, then
# hover, definition and completion on the analysed version.
#
#   bench/grammatik/lsp.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
build=${1:-build/default}
megabytes=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bin/umsetzen_bench_source" "$work/BENCH.BGR" "$megabytes"
taskset -c 0 "$build/bench/bin/grammatik_lsp_bench" "$work/BENCH.BGR" 30

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times grammatik lsp on one processor on a generated source of MEGABYTES
# (default 1): diagnostics published after each small didChange, then
# hover, definition and completion on the analysed version; then on a
# source of the same size that silben can count, the syllable counts with
# the bundled word classes too.
#
#   bench/grammatik/lsp.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
build=${1:-build/default}
megabytes=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bin/umsetzen_bench_source" "$work/BENCH.BGR" "$megabytes"
taskset -c 0 "$build/bench/bin/grammatik_lsp_bench" "$build/bin/grammatik" "$work/BENCH.BGR" 30
# The same size in 900 rules, which silben can count (the source above has
# more rules than it takes, an error, and so no counts): the syllable counts
# with the bundled word classes.
"$build/bench/bin/umsetzen_bench_source" "$work/COUNTED.BGR" "$megabytes" 900
echo
taskset -c 0 "$build/bench/bin/grammatik_lsp_bench" "$build/bin/grammatik" "$work/COUNTED.BGR" 30 "$(dirname "$0")/../../examples/wortklassen.gra"

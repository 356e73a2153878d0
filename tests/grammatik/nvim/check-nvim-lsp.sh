#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs Neovim headless with its own LSP client against grammatik lsp, in the
# position encoding ENCODING (utf-16 or utf-8). Without nvim the test is
# left out (status 77), except in CI (CI set), where that fails.
set -euo pipefail
grammatik=$1
encoding=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null; then
  if [[ -n ${CI:-} ]]; then
    echo "nvim not found: install the Debian package neovim" >&2
    exit 1
  fi
  echo "nvim not found: the test with a real editor is left out" >&2
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here/GRUSS.BGR" "$scratch/"
cd "$scratch"
export HOME=$scratch XDG_CONFIG_HOME=$scratch XDG_DATA_HOME=$scratch XDG_STATE_HOME=$scratch XDG_CACHE_HOME=$scratch
GRAMMATIK=$grammatik GRAMMAR=$scratch/GRUSS.BGR LSP_ENCODING=$encoding \
  timeout 120 nvim --headless -u NONE -i NONE -n -c "luafile $here/lsp_test.lua" </dev/null
# The file on disk is as it was: the server writes nothing.
cmp -s "$here/GRUSS.BGR" "$scratch/GRUSS.BGR"
echo "lsp with nvim ($encoding): ok"

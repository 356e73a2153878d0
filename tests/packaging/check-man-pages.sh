#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders every manual page on the terminal devices (UTF-8, Latin-1, ASCII)
# and fails on any warning of the formatter. Also fails when a page source
# holds a byte outside printable ASCII (umlauts belong in roff escapes such
# as \(:a, so that the page renders in any encoding), when its .TH line
# does not name the page's own file, or when a no-fill block holds two
# empty lines in a row: man squeezes them into one, so a screen listing
# would show fewer lines than the program writes (such lines are written
# \*(EL, which stays a line of its own).
#
# Usage: check-man-pages.sh GROFF PAGE...
set -u

groff=$1
shift
if [ ! -x "$groff" ]; then
  echo "groff not found ($groff): install the Debian package groff-base" >&2
  exit 1
fi

failed=0
tab=$(printf '\t')
for page in "$@"; do
  name=$(basename "$page")
  if [ ! -f "$page" ]; then
    echo "$name: missing" >&2
    failed=1
    continue
  fi
  for device in utf8 latin1 ascii; do
    warnings=$("$groff" -man -T"$device" -ww -z "$page" 2>&1)
    status=$?
    if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
      echo "$name (-T$device, status $status):" >&2
      echo "$warnings" >&2
      failed=1
    fi
  done
  if LC_ALL=C grep -n "[^$tab -~]" "$page" >&2; then
    echo "$name: bytes outside printable ASCII (lines above)" >&2
    failed=1
  fi
  if ! awk '
      /^\.nf$/ { nofill = 1; empty = 0; next }
      /^\.fi$/ { nofill = 0; next }
      nofill && /^$/ { if (++empty == 2) { print FILENAME ":" NR ": two empty lines in a no-fill block"; bad = 1 }; next }
      { empty = 0 }
      END { exit bad }' "$page" >&2; then
    failed=1
  fi
  title=$(echo "${name%.*}" | tr 'a-z' 'A-Z')
  section=${name##*.}
  if ! grep -q "^\.TH $title $section " "$page"; then
    echo "$name: no line \".TH $title $section ...\"" >&2
    failed=1
  fi
done
exit $failed

#!/bin/sh
# wortklassen-einfuegen.sh IN.GRA OUT.GRA [WORTKLASSEN.GRA]
#
# Puts the eight word-class rules (numbered 2 to 9) of WORTKLASSEN.GRA, by
# default the file wortklassen.gra beside this script, into a compiled
# grammar as umsetzen writes it: after the three lines of the start rule
# SATZ and before the first source rule, which thereby moves to position 10,
# the number that every reference to it carries. IN and OUT may be the same
# file; OUT is replaced only when it is complete.
set -eu
LC_ALL=C
export LC_ALL

if [ "$#" -ne 2 ] && [ "$#" -ne 3 ]; then
  echo "Aufruf: $0 EIN.GRA AUS.GRA [WORTKLASSEN.GRA]" >&2
  exit 2
fi
in=$1
out=$2
classes=${3:-$(dirname "$0")/wortklassen.gra}
cr=$(printf '\r')

if [ ! -r "$in" ]; then
  echo "$0: $in nicht lesbar" >&2
  exit 1
fi
if [ ! -r "$classes" ]; then
  echo "$0: $classes nicht lesbar" >&2
  exit 1
fi
# The start rule: "   1 SATZ ...", "#" and an empty line.
if [ "$(sed -n 1p "$in" | cut -c1-10)" != "   1 SATZ " ] ||
   [ "$(sed -n 2p "$in")" != "#$cr" ] || [ "$(sed -n 3p "$in")" != "$cr" ]; then
  echo "$0: $in beginnt nicht mit der Startregel SATZ" >&2
  exit 1
fi
if [ "$(sed -n 4p "$in" | cut -c1-5)" = "   2 " ]; then
  echo "$0: $in enthaelt schon eine Regel 2" >&2
  exit 1
fi

tmp="$out.$$.tmp"
trap 'rm -f "$tmp"' EXIT
{
  sed -n 1,3p "$in"
  cat "$classes"
  sed -n '4,$p' "$in"
} >"$tmp"
mv "$tmp" "$out"
trap - EXIT

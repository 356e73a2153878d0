#!/bin/sh
# SPDX-License-Identifier: MIT
# wortklassen-einfuegen EIN.GRA AUS.GRA [WORTKLASSEN.GRA]
#
# Puts the eight word-class rules (numbered 2 to 9) of WORTKLASSEN.GRA into
# a compiled grammar as umsetzen writes it: after the three lines of the
# start rule SATZ and before the first source rule, which thereby moves to
# position 10, the number that every reference to it carries. EIN and AUS
# may be the same file; AUS is replaced only when it is complete.
#
# Without WORTKLASSEN.GRA, the file wortklassen.gra of the installation
# (PREFIX/share/grammatikwerkzeuge, found from where this command lies) is
# used, or in the source tree the one beside this script.
set -eu
LC_ALL=C
export LC_ALL

me=wortklassen-einfuegen
if [ "$#" -ne 2 ] && [ "$#" -ne 3 ]; then
  echo "Aufruf: $me EIN.GRA AUS.GRA [WORTKLASSEN.GRA]" >&2
  exit 2
fi
in=$1
out=$2
if [ "$#" -eq 3 ]; then
  classes=$3
else
  here=$(dirname "$(readlink -f "$0")")
  # The installed command carries the path from its folder to the data;
  # in the source tree the marker below is left as it is.
  data_from_bin='@GW_DATA_FROM_BIN@'
  if [ "${data_from_bin#@}" = "$data_from_bin" ]; then
    classes=$here/$data_from_bin/wortklassen.gra
  else
    classes=$here/wortklassen.gra
  fi
fi
cr=$(printf '\r')

if [ ! -r "$in" ] || [ -d "$in" ]; then
  echo "$me: $in nicht lesbar" >&2
  exit 1
fi
if [ ! -r "$classes" ] || [ -d "$classes" ]; then
  echo "$me: $classes nicht lesbar" >&2
  exit 1
fi

# The grammar is read once, into a copy of its own beside the output; the
# checks and the new file are made from that copy.
tmp="$out.$$.tmp"
copy="$out.$$.ein"
trap 'rm -f "$tmp" "$copy"' EXIT
trap 'exit 1' HUP INT TERM
cat -- "$in" >"$copy"

# The start rule: "   1 SATZ ...", "#" and an empty line.
if [ "$(sed -n 1p "$copy" | cut -c1-10)" != "   1 SATZ " ] ||
   [ "$(sed -n 2p "$copy")" != "#$cr" ] || [ "$(sed -n 3p "$copy")" != "$cr" ]; then
  echo "$me: $in beginnt nicht mit der Startregel SATZ" >&2
  exit 1
fi
if [ "$(sed -n 4p "$copy" | cut -c1-5)" = "   2 " ]; then
  echo "$me: $in enthaelt schon eine Regel 2" >&2
  exit 1
fi

{
  sed -n 1,3p "$copy"
  cat -- "$classes"
  sed -n '4,$p' "$copy"
} >"$tmp"
sync -- "$tmp"
mv -f -- "$tmp" "$out"
rm -f "$copy"
trap - EXIT

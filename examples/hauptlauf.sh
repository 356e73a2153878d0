#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job on the bundled examples: translate the example grammar, put
# the word classes in, count the syllables, and turn the name list into a
# name file with a listing. Usage: hauptlauf.sh BINDIR WORKDIR
#
# The programs write code page 437; this script shows their text in UTF-8
# so that it reads right on any terminal and through any build tool. The
# files themselves stay code page 437.
set -euo pipefail
bindir=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
examples=$(cd "$(dirname "$0")" && pwd)

show() {  # code page 437 text with CR LF, shown as UTF-8 lines
  iconv -f CP437 -t UTF-8 | tr -d '\r'
}

cd "$work"
rm -f BEISPIEL.* NAMEN.*
cp "$examples/beispiel.bgr" BEISPIEL.BGR
cp "$examples/namen.txt" NAMEN.TXT

echo "\$ umsetzen beispiel"
"$bindir/umsetzen" beispiel | show
echo
echo "--- BEISPIEL.GRA, wie umsetzen sie schreibt:"
show < BEISPIEL.GRA
echo
echo "\$ grammatik wortklassen BEISPIEL.GRA BEISPIEL.GRA"
"$bindir/grammatik" wortklassen BEISPIEL.GRA BEISPIEL.GRA
echo
echo "\$ silben beispiel"
"$bindir/silben" beispiel | show
echo
echo "--- BEISPIEL.GRA mit den Silbenzahlen:"
show < BEISPIEL.GRA
echo
echo "--- BEISPIEL.BAK, die vorige Fassung, mit den Wortklassen und ohne Silbenzahlen:"
show < BEISPIEL.BAK
echo
echo "\$ ruflist /T /M namen"
"$bindir/ruflist" /T /M namen < /dev/null | show
echo
echo "--- NAMEN.NAM, $(($(wc -c < NAMEN.NAM) / 18)) Datensätze zu 18 Bytes:"
od -A d -t x1 -w18 -v NAMEN.NAM
echo
echo "Die Dateien liegen in $work:"
ls "$work"

#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch
# root with `dpkg -x`, and runs the whole pipeline with the unpacked
# programs on the unpacked examples: umsetzen, the word-class insertion,
# silben, ruflist. Fails on a missing file, a non-zero exit status or a
# report on standard error.
#
# Usage: check-debian-package.sh CPACK BUILD_DIR SCRATCH_DIR
set -euo pipefail

cpack=$1
build=$2
scratch=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in dpkg dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool not found"
done

rm -rf "$scratch"
mkdir -p "$scratch/deb" "$scratch/root" "$scratch/work"

# 1. The package.
if ! (cd "$build" && "$cpack" -G DEB -B "$scratch/deb") >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack -G DEB"
fi
debs=("$scratch"/deb/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb in $scratch/deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == grammatikwerkzeuge ]] || fail "Package: $(field Package)"
for f in Version Architecture Maintainer Section Description; do
  [[ -n $(field "$f") ]] || fail "control field $f is empty"
done
field Depends | grep -q 'libc6' || fail "Depends names no libc6: $(field Depends)"

# 2. Unpacked into a scratch root: the programs, the pages, the examples.
dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
doc=$usr/share/doc/grammatikwerkzeuge
for program in umsetzen silben ruflist; do
  [[ -f $usr/bin/$program && -x $usr/bin/$program ]] || fail "usr/bin/$program missing or not executable"
done
for page in man1/umsetzen.1 man1/silben.1 man1/ruflist.1 man5/grammatik.5 man5/namensliste.5; do
  if [[ -f $usr/share/man/$page.gz ]]; then
    gzip -t "$usr/share/man/$page.gz" || fail "usr/share/man/$page.gz is damaged"
  else
    [[ -f $usr/share/man/$page ]] || fail "usr/share/man/$page missing"
  fi
done
for example in beispiel.bgr namen.txt wortklassen.gra wortklassen-einfuegen.sh; do
  [[ -f $doc/$example ]] || fail "share/doc/grammatikwerkzeuge/$example missing"
done
[[ -x $doc/wortklassen-einfuegen.sh ]] || fail "wortklassen-einfuegen.sh is not executable"

# 3. The pipeline, in a folder of its own, with the unpacked programs.
cd "$scratch/work"
cp "$doc/beispiel.bgr" "$doc/namen.txt" .
export PATH="$usr/bin:$PATH"

# Runs one step; its screen text goes to STEP.out, its standard error to
# STEP.err, which must stay empty, and its exit status must be 0.
step() {
  local name=$1
  shift
  local status=0
  "$@" >"$name.out" 2>"$name.err" </dev/null || status=$?
  if [[ $status -ne 0 || -s $name.err ]]; then
    cat "$name.out" "$name.err" >&2
    fail "$name: exit status $status"
  fi
}

step umsetzen umsetzen beispiel
[[ -s BEISPIEL.GRA ]] || fail "umsetzen wrote no BEISPIEL.GRA"
grep -q 'Regeln' umsetzen.out || fail "umsetzen: no rule count on the console"

# The script takes the word classes from beside itself, in the unpacked
# documentation folder.
lines_before=$(wc -l <BEISPIEL.GRA)
step einfuegen "$doc/wortklassen-einfuegen.sh" BEISPIEL.GRA BEISPIEL.GRA
(($(wc -l <BEISPIEL.GRA) > lines_before)) || fail "wortklassen-einfuegen.sh added no lines"

step silben silben beispiel
[[ -s BEISPIEL.GRA && -s BEISPIEL.BAK ]] || fail "silben left no BEISPIEL.GRA and BEISPIEL.BAK"
# The start rule now carries the bounds of the first source rule.
start=$(head -n 1 BEISPIEL.GRA | tr -d '\r')
[[ $start != '   1 SATZ 10 : 0 0 0 |' ]] || fail "silben filled in no bounds: $start"
if grep -q 'regel :\|Diskfehler' silben.out; then
  cat silben.out >&2
  fail "silben reported a fault in the example grammar"
fi

# ruflist with the gender and the file name from the command line, listing
# on the screen and on a printer that is a file.
: >drucker.txt
step ruflist env RUFLIST_PRINTER="$PWD/drucker.txt" ruflist /T /D /M namen
[[ -s NAMEN.NAM ]] || fail "ruflist wrote no NAMEN.NAM"
size=$(wc -c <NAMEN.NAM)
((size % 18 == 0)) || fail "NAMEN.NAM holds $size bytes, not a multiple of 18"
records=$((size / 18))
# The listing lines are code page 437 text: grep them as bytes.
printed=$(LC_ALL=C grep -a -c -- '- genus 1 - betonung [12]'$'\r''$' drucker.txt || true)
[[ $printed -eq $records ]] || fail "$records records, but $printed listing lines on the printer"
LC_ALL=C grep -a '^"' ruflist.out >screen.lines || true
cmp -s screen.lines drucker.txt || fail "the printer did not get the listing of the screen"

echo "pipeline ran from the unpacked package: $records name records"

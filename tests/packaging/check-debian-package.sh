#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a built tree, checks what Debian asks of
# it (the control fields, a machine-readable copyright file that holds the
# licence, a changelog of the package's version, stripped programs; lintian
# as well where it is installed, and always in CI), unpacks it into a
# scratch root with `dpkg -x`, and runs the whole pipeline with the unpacked
# commands on the unpacked examples: umsetzen, grammatik wortklassen,
# silben, ruflist, and grammatik bauen. Fails on a missing file, a non-zero exit status or any
# text on standard error.
#
# Usage: check-debian-package.sh CPACK BUILD_DIR SCRATCH_DIR SOURCE_DIR
set -euo pipefail

cpack=$1
build=$2
scratch=$3
source=$4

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
# The long description: lines below the summary, none wider than 80.
description=$(field Description)
(($(printf '%s\n' "$description" | wc -l) > 2)) || fail "the description has no long text"
if printf '%s\n' "$description" | awk 'length > 80 { exit 1 }'; then :; else
  fail "a line of the description is wider than 80 characters"
fi

if command -v lintian >/dev/null; then
  # Errors fail; warnings and the rest are shown.
  lintian --no-cfg "$deb" >"$scratch/lintian.log" 2>&1 || true
  grep -v 'running with root privileges' "$scratch/lintian.log" || true
  if grep -q '^E: ' "$scratch/lintian.log"; then fail "lintian reports errors"; fi
elif [[ -n ${CI:-} ]]; then
  fail "lintian not found: install the Debian package lintian"
fi

# 2. Unpacked into a scratch root: the programs, the pages, the examples.
dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
doc=$usr/share/doc/grammatikwerkzeuge
for program in umsetzen silben ruflist grammatik; do
  [[ -f $usr/bin/$program && -x $usr/bin/$program ]] || fail "usr/bin/$program missing or not executable"
done
# Stripped: no symbol table and no debug information left.
for program in umsetzen silben ruflist grammatik; do
  sections=$(LC_ALL=C readelf -S -W "$usr/bin/$program") || fail "readelf $program"
  if grep -q -E ' \.symtab | \.debug_' <<<"$sections"; then
    fail "usr/bin/$program is not stripped"
  fi
done
for page in man1/umsetzen.1 man1/silben.1 man1/ruflist.1 man1/grammatik.1 \
            man5/grammatik.5 man5/namensliste.5; do
  gzip -t "$usr/share/man/$page.gz" || fail "usr/share/man/$page.gz missing or damaged"
  # The examples of the pages name the package's folders under /usr.
  if zgrep -q -e /usr/local -e "$build" "$usr/share/man/$page.gz"; then
    fail "usr/share/man/$page.gz names a folder outside the package"
  fi
done
for example in beispiel.bgr namen.txt; do
  [[ -f $doc/$example ]] || fail "share/doc/grammatikwerkzeuge/$example missing"
done
[[ -f $usr/share/grammatikwerkzeuge/wortklassen.gra ]] ||
  fail "share/grammatikwerkzeuge/wortklassen.gra missing"
# The retired word-class script and its page are gone.
for retired in bin/wortklassen-einfuegen share/man/man1/wortklassen-einfuegen.1.gz; do
  [[ ! -e $usr/$retired ]] || fail "usr/$retired is still installed"
done

# The copyright file in Debian's machine-readable form, with the licence
# of LICENSE word for word.
copyright=$doc/copyright
[[ -f $copyright ]] || fail "share/doc/grammatikwerkzeuge/copyright missing"
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "copyright: no Format line first"
grep -q -x 'Files: \*' "$copyright" || fail "copyright: no \"Files: *\" paragraph"
grep -q -x 'Copyright: [0-9]* the grammatikwerkzeuge authors' "$copyright" || fail "copyright: no Copyright line"
grep -q -x 'License: Expat' "$copyright" || fail "copyright: no \"License: Expat\""
words() { tr -s ' \n.' '\n\n\n' | grep -v '^$'; }
if ! diff <(sed -n '/^Permission/,$p' "$source/LICENSE" | words) \
          <(sed -n '/^ Permission/,$p' "$copyright" | words) >/dev/null; then
  fail "copyright: the licence text differs from LICENSE"
fi

# The changelog: Debian's form, its first entry of the package's version.
changelog=$doc/changelog.gz
gzip -t "$changelog" || fail "share/doc/grammatikwerkzeuge/changelog.gz missing or damaged"
[[ $(zcat "$changelog" | head -n 1) == "grammatikwerkzeuge ($(field Version)) "* ]] ||
  fail "changelog: the first entry is not version $(field Version)"
zcat "$changelog" | grep -q -E '^ -- .+ <.+@.+>  [A-Z][a-z]{2}, [0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} ' ||
  fail "changelog: no trailer line \" -- NAME <MAIL>  DATE\""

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

# grammatik finds the word classes of its own installation: those
# unpacked under usr/share/grammatikwerkzeuge.
lines_before=$(wc -l <BEISPIEL.GRA)
step wortklassen grammatik wortklassen BEISPIEL.GRA BEISPIEL.GRA
(($(wc -l <BEISPIEL.GRA) == lines_before + $(wc -l <"$usr/share/grammatikwerkzeuge/wortklassen.gra"))) ||
  fail "grammatik wortklassen did not put in the word classes"

step silben silben beispiel
[[ -s BEISPIEL.GRA && -s BEISPIEL.BAK ]] || fail "silben left no BEISPIEL.GRA and BEISPIEL.BAK"
# The start rule now carries the bounds of the first source rule.
start=$(head -n 1 BEISPIEL.GRA | tr -d '\r')
[[ $start != '   1 SATZ 10 : 0 0 0 |' ]] || fail "silben filled in no bounds: $start"
if grep -q 'regel :\|Diskfehler' silben.out; then
  cat silben.out >&2
  fail "silben reported a fault in the example grammar"
fi

# The same pipeline in one command gives the same files; the example's
# one warning, a rule that refers to itself on purpose, is left out.
mkdir bauen
cp "$doc/beispiel.bgr" bauen/
(cd bauen && step bauen grammatik bauen -Wno-rekursion beispiel)
cmp -s bauen/BEISPIEL.GRA BEISPIEL.GRA && cmp -s bauen/BEISPIEL.BAK BEISPIEL.BAK ||
  fail "grammatik bauen did not give the files of the steps by hand"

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

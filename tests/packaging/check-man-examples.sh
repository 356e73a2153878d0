#!/usr/bin/env bash
# The worked examples of the manual pages are the programs' real output:
# every no-fill block of a page that follows a comment line
#   .\" check: NAME
# is taken out of the page (roff escapes turned back into code page 437
# bytes), the programs are run on the example input, and the block is
# compared with what they wrote. A page that shows a layout, a message or a
# record the programs no longer produce fails here.
#
# Usage: check-man-examples.sh BIN_DIR EXAMPLES_DIR MAN_DIR SCRATCH_DIR
set -euo pipefail
export LC_ALL=C

bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
man=$(cd "$3" && pwd)
mkdir -p "$4"
scratch=$(cd "$4" && pwd)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch/blocks"
blocks=$scratch/blocks

# Writes every marked block of the pages into $blocks/NAME (blocks of the
# same name follow one another), as plain lines without CR.
for page in "$man"/*.[15]; do
  awk -v dir="$blocks" '
    /^\.\\" check: / { name = $3; wanted = 1; next }
    wanted && /^\.nf$/ { inside = 1; wanted = 0; next }
    inside && /^\.fi$/ { inside = 0; close(dir "/" name); next }
    inside { print >> (dir "/" name) }
  ' "$page"
done
for f in "$blocks"/*; do
  sed -i -e 's/\\&//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' -e "s/\\\\(aq/'/g" -e 's/\\(dq/"/g' \
    -e 's/\\(:a/\x84/g' -e 's/\\(:o/\x94/g' -e 's/\\(:u/\x81/g' \
    -e 's/\\(:A/\x8e/g' -e 's/\\(:O/\x99/g' -e 's/\\(:U/\x9a/g' -e 's/\\(ss/\xe1/g' "$f"
  if grep -n '\\' "$f" >&2; then
    fail "$(basename "$f"): a roff escape this check does not know (lines above)"
  fi
done

block() {
  [[ -f $blocks/$1 ]] || { fail "no block \"$1\" in the pages"; return 1; }
}
crlf() { sed 's/$/\r/' "$1"; }
nocr() { tr -d '\r'; }

# True when every line of block $1 (except empty ones and "...") is a line
# of file $2.
lines_in() {
  local line
  while IFS= read -r line; do
    [[ -z $line || $line == ... ]] && continue
    grep -q -a -x -F -- "$line" "$2" || { echo "  not found: $line" >&2; return 1; }
  done <"$blocks/$1"
}

# True when block $1 is the start of file $2, up to its first "..." line.
starts() {
  local head
  head=$(sed '/^\.\.\.$/,$d' "$blocks/$1")
  [[ $(head -n "$(printf '%s\n' "$head" | wc -l)" "$2") == "$head" ]]
}

# The grammar of grammatik(5): source, compiled form byte for byte, and the
# lines that silben rewrites once the word classes are in.
mkdir "$scratch/grammatik"
cd "$scratch/grammatik"
if block grammatik-source && block grammatik-compiled && block grammatik-silben; then
  crlf "$blocks/grammatik-source" >BEISPIEL.BGR
  crlf "$blocks/grammatik-compiled" >expected.gra
  "$bin/umsetzen" beispiel >/dev/null
  cmp -s BEISPIEL.GRA expected.gra || fail "grammatik(5): the compiled example is not what umsetzen writes"
  "$examples/wortklassen-einfuegen.sh" BEISPIEL.GRA BEISPIEL.GRA
  "$bin/silben" beispiel >/dev/null
  nocr <BEISPIEL.GRA >annotated
  lines_in grammatik-silben annotated || fail "grammatik(5): the lines rewritten by silben"
fi

# The name file of namensliste(5), in hexadecimal, and its listing.
mkdir "$scratch/namen"
cd "$scratch/namen"
if block namen-text && block namen-hex && block namen-listing; then
  crlf "$blocks/namen-text" >NAMEN.TXT
  RUFLIST_PRINTER=/dev/null "$bin/ruflist" /T /W namen </dev/null | nocr >screen
  od -A n -t x1 -w18 -v NAMEN.NAM |
    awk '{ printf "%2d ", (NR - 1) * 18; for (i = 1; i <= NF; i++) printf " %s", toupper($i); print "" }' >hex
  cmp -s hex "$blocks/namen-hex" || fail "namensliste(5): the records in hexadecimal"
  grep -a '^"' screen >listing || true
  cmp -s listing "$blocks/namen-listing" || fail "namensliste(5): the listing"
fi

# The pipeline on the bundled examples, as umsetzen(1), silben(1) and
# ruflist(1) show it.
mkdir "$scratch/pipeline"
cd "$scratch/pipeline"
cp "$examples/beispiel.bgr" "$examples/namen.txt" .
"$bin/umsetzen" beispiel | nocr >umsetzen.screen
if block example-umsetzen-screen; then
  cmp -s umsetzen.screen "$blocks/example-umsetzen-screen" || fail "umsetzen(1): the screen of the example"
fi
"$examples/wortklassen-einfuegen.sh" BEISPIEL.GRA BEISPIEL.GRA
"$bin/silben" beispiel | nocr >silben.screen
nocr <BEISPIEL.GRA >annotated
if block example-silben-screen; then
  cmp -s silben.screen "$blocks/example-silben-screen" || fail "silben(1): the screen of the example"
fi
for name in example-start-rule example-grammar-head; do
  if block $name; then
    { starts $name annotated && lines_in $name annotated; } ||
      fail "$name: the annotated example grammar reads otherwise"
  fi
done
RUFLIST_PRINTER=/dev/null "$bin/ruflist" /T /M namen </dev/null | nocr >ruflist.screen
if block example-ruflist-screen; then
  { starts example-ruflist-screen ruflist.screen && lines_in example-ruflist-screen ruflist.screen; } ||
    fail "ruflist(1): the screen of the example"
fi
printf 'mnamen\n' | RUFLIST_PRINTER=/dev/null "$bin/ruflist" | nocr >prompt.screen
if block ruflist-prompt-screen; then
  cmp -s prompt.screen "$blocks/ruflist-prompt-screen" || fail "ruflist(1): the screen with the prompts"
fi

if ((failures)); then
  echo "$failures example(s) of the manual pages differ from the programs (files in $scratch)" >&2
  exit 1
fi
echo "every checked example of the manual pages matches the programs"

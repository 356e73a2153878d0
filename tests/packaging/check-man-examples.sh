#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The worked examples of the manual pages are the programs' real output:
# every no-fill block of a page that follows a comment line
#   .\" check: NAME
# is taken out of the page (roff escapes turned back into code page 437
# bytes), the programs are run on the example input, and the block is
# compared with what they wrote. A block whose first line begins with "$ "
# is a command with what it shows: the command is run in the example's
# folder and its output (standard output and standard error, as a terminal
# shows them) compared with the rest of the block. A line "..." stands for
# lines left out.
#
# Each page is also rendered as man shows it (groff on the UTF-8 device,
# runs of empty lines squeezed into one, as man-db does), and every checked
# block must appear there line for line: a block that the formatter changes
# on its way to the reader (two empty lines shown as one, say) fails here.
#
# Usage: check-man-examples.sh BIN_DIR EXAMPLES_DIR MAN_DIR SCRATCH_DIR
set -euo pipefail
export LC_ALL=C

bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
man=$(cd "$3" && pwd)
mkdir -p "$4"
scratch=$(cd "$4" && pwd)
export PATH="$bin:$examples:$PATH"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch/blocks" "$scratch/pages" "$scratch/work" "$scratch/rendered"
blocks=$scratch/blocks
work=$scratch/work

# Writes every marked block of the pages into a file of its own,
# $blocks/NAME.PAGE.N for the N-th block of that name in PAGE, as plain
# lines without CR, and the path of its page into $scratch/pages/NAME.PAGE.N.
for page in "$man"/*.[15]; do
  awk -v blocks="$blocks" -v pages="$scratch/pages" -v page="$page" -v base="$(basename "$page")" '
    /^\.\\" check: / { name = $3; wanted = 1; next }
    wanted && /^\.nf$/ {
      inside = 1; wanted = 0
      file = name "." base "." (++count[name])
      print page > (pages "/" file); close(pages "/" file)
      printf "" > (blocks "/" file)
      next
    }
    inside && /^\.fi$/ { inside = 0; close(blocks "/" file); next }
    inside && /^\./ { next }
    inside { print >> (blocks "/" file) }
  ' "$page"
done
known='\\\*\(EL|\\&|\\-|\\e|\\\((aq|dq|:a|:o|:u|:A|:O|:U|ss)'
for f in "$blocks"/*; do
  if sed -E "s/$known//g" "$f" | grep -n '\\' >&2; then
    fail "$(basename "$f"): a roff escape this check does not know (lines above)"
  fi
  sed -i -e 's/\\\*(EL//g' -e 's/\\&//g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\(dq/"/g' \
    -e 's/\\(:a/\x84/g' -e 's/\\(:o/\x94/g' -e 's/\\(:u/\x81/g' \
    -e 's/\\(:A/\x8e/g' -e 's/\\(:O/\x99/g' -e 's/\\(:U/\x9a/g' -e 's/\\(ss/\xe1/g' -e 's/\\e/\\/g' "$f"
done

# The block files of one name; false when the pages hold none.
occurrences() {
  local f found=1
  for f in "$blocks/$1".*; do
    [[ -f $f ]] || continue
    printf '%s\n' "$f"
    found=0
  done
  return $found
}
crlf() { sed 's/$/\r/' "$1"; }
nocr() { tr -d '\r'; }

# True when every line of block file $1 (except empty ones and "...") is a
# line of file $2.
lines_in() {
  local line
  while IFS= read -r line; do
    [[ -z $line || $line == ... ]] && continue
    grep -q -a -x -F -- "$line" "$2" || { echo "  not found: $line" >&2; return 1; }
  done <"$1"
}

# True when block file $1 is the start of file $2, up to its first "..."
# line.
starts() {
  local head
  head=$(sed '/^\.\.\.$/,$d' "$1")
  [[ $(head -n "$(printf '%s\n' "$head" | wc -l)" "$2") == "$head" ]]
}

# True when block file $1 is one or more commands ("$ " and a command on
# each of its first lines) followed by exactly what they show, run here.
transcript() {
  local commands shown=$work/$(basename "$1").shown
  commands=$(sed -n '/^\$ /!q; s/^\$ //p' "$1")
  [[ -n $commands ]] || { echo "  $(basename "$1") does not begin with \"\$ \"" >&2; return 1; }
  bash -c "$commands" </dev/null 2>&1 | nocr >"$shown" || true
  awk 'shown || !/^\$ / { shown = 1; print }' "$1" >"$shown.wanted"
  cmp -s "$shown.wanted" "$shown" || { diff "$shown.wanted" "$shown" >&2 || true; return 1; }
}

# The same in a folder of its own that holds the bundled examples.
fresh_transcript() {
  local folder=$work/$(basename "$1").folder
  mkdir -p "$folder"
  cp "$examples/beispiel.bgr" "$examples/namen.txt" "$folder"
  (cd "$folder" && transcript "$1")
}

# Runs check $2 (a function of a block file and the rest of the arguments)
# on every block named $1.
each() {
  local name=$1 check=$2 files f
  shift 2
  files=$(occurrences "$name") || { fail "no block \"$name\" in the pages"; return 0; }
  for f in $files; do
    "$check" "$f" "$@" || fail "$(basename "$f"): the block differs from what the program writes"
  done
}
same() { cmp -s "$1" "$2"; }
head_and_lines() { starts "$1" "$2" && lines_in "$1" "$2"; }

# The grammar of grammatik(5): source, compiled form byte for byte, and the
# lines that silben rewrites once the word classes are in.
mkdir "$scratch/grammatik"
cd "$scratch/grammatik"
if ! sources=$(occurrences grammatik-source) || ! compiled=$(occurrences grammatik-compiled); then
  fail "grammatik(5): no example source or compiled example"
else
  crlf "$sources" >BEISPIEL.BGR
  crlf "$compiled" >expected.gra
  umsetzen beispiel >/dev/null
  cmp -s BEISPIEL.GRA expected.gra || fail "grammatik(5): the compiled example is not what umsetzen writes"
  nocr <BEISPIEL.GRA >compiled
  each grammatik-start-rule starts compiled
  grammatik wortklassen BEISPIEL.GRA BEISPIEL.GRA
  silben beispiel >/dev/null
  nocr <BEISPIEL.GRA >annotated
  each grammatik-silben lines_in annotated
fi

# The word classes of grammatik(5), a name and its number on each line:
# a reference to each in a rule of its own.
word_classes() {
  local name number line
  while IFS=$'\t' read -r name number; do
    printf 'T %s : 0 | #\r\n' "$name" >W.BGR
    umsetzen w >/dev/null
    line=$(sed -n 4p W.GRA | nocr)
    [[ $line == "$(printf '  10 T %4d : 0 0 0' "$number")" ]] ||
      { echo "  $name is not $number: $line" >&2; return 1; }
  done <"$1"
}
mkdir "$scratch/classes"
cd "$scratch/classes"
each grammatik-word-classes word_classes

# The file names that ruflist(1) forms, one example a line: as typed, the
# text file and the name file, as the screen shows them.
name_forming() {
  local typed text names
  while IFS=$'\t' read -r typed text names; do
    RUFLIST_PRINTER=/dev/null ruflist /M "$typed" </dev/null | nocr >screen || true
    grep -q -a -x -F -- "$text -> $names" screen || { echo "  $typed: not \"$text -> $names\"" >&2; return 1; }
  done <"$1"
}
mkdir -p "$scratch/names/folder"
cd "$scratch/names/folder"
each ruflist-name-forming name_forming

# The name file of namensliste(5), as od shows it, and its listing.
mkdir "$scratch/namen"
cd "$scratch/namen"
if ! text=$(occurrences namen-text); then
  fail "namensliste(5): no example text"
else
  crlf "$text" >NAMEN.TXT
  RUFLIST_PRINTER=/dev/null ruflist /T /W namen </dev/null | nocr >screen
  each namen-hex transcript
  grep -a '^"' screen >listing || true
  each namen-listing same listing
  each ruflist-listing-line lines_in listing
fi

# The pipeline on the bundled examples, as umsetzen(1), silben(1) and
# ruflist(1) show it, and the run-time error stops they show.
mkdir "$scratch/pipeline"
cd "$scratch/pipeline"
cp "$examples/beispiel.bgr" "$examples/namen.txt" .
umsetzen beispiel | nocr >umsetzen.screen
each example-umsetzen-screen same umsetzen.screen
each umsetzen-stop fresh_transcript
grammatik wortklassen BEISPIEL.GRA BEISPIEL.GRA
silben beispiel | nocr >silben.screen
nocr <BEISPIEL.GRA >annotated
each example-silben-screen same silben.screen
each example-start-rule head_and_lines annotated
each example-grammar-head head_and_lines annotated
each silben-stop fresh_transcript
each grammatik-bauen fresh_transcript
RUFLIST_PRINTER=/dev/null ruflist /T /M namen </dev/null | nocr >ruflist.screen
each example-ruflist-screen head_and_lines ruflist.screen
printf 'mnamen\n' | RUFLIST_PRINTER=/dev/null ruflist | nocr >prompt.screen
each ruflist-prompt-screen same prompt.screen
export RUFLIST_PRINTER=/dev/null
each ruflist-stop fresh_transcript
each hint fresh_transcript
unset RUFLIST_PRINTER

# Every checked block as the reader sees it. groff is wanted here; where it
# is missing this part is left out, except in CI (CI set), where that fails.
# The lines are compared with their blanks and tabs run together, since a
# page indents its blocks and sets tables with tab stops; the bytes of each
# line are compared with the programs above.
blanks() { sed -E -e 's/[[:blank:]]+/ /g' -e 's/^ //' -e 's/ $//'; }
groff=$(command -v groff || true)
if [[ -z $groff ]]; then
  if [[ -n ${CI:-} ]]; then
    fail "groff not found: install the Debian package groff-base"
  else
    echo "groff not found: the rendering of the examples is not checked" >&2
  fi
else
  for block in "$blocks"/*; do
    page=$(cat "$scratch/pages/$(basename "$block")")
    rendered=$scratch/rendered/$(basename "$page").txt
    if [[ ! -f $rendered ]]; then
      # The no-break space of an empty screen line is taken out after the
      # squeeze, as the reader's eye takes it.
      "$groff" -man -Tutf8 -P-c -P-b -P-o -P-u -rLL=250n "$page" 2>/dev/null |
        cat -s | sed -e 's/\xc2\xa0//g' | blanks >"$rendered"
    fi
    want=$work/$(basename "$block").utf8
    iconv -f CP437 -t UTF-8 "$block" | blanks >"$want"
    # The block's lines, in order and one after the other.
    awk -v want="$want" '
      BEGIN { while ((getline line < want) > 0) b[++n] = line }
      { r[++m] = $0 }
      END {
        for (i = 1; i + n - 1 <= m; i++) {
          for (j = 1; j <= n && r[i + j - 1] == b[j]; j++) ;
          if (j > n) exit 0
        }
        exit 1
      }' "$rendered" ||
      fail "$(basename "$page"): block \"$(basename "$block")\" reads otherwise on the rendered page ($rendered)"
  done
fi

if ((failures)); then
  echo "$failures example(s) of the manual pages differ from the programs (files in $scratch)" >&2
  exit 1
fi
echo "every checked example of the manual pages matches the programs"

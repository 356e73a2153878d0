#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README works as pasted on a fresh clone: its command blocks are run as
# written, in order, in one shell, in a copy of the source tree and with a
# home folder of their own. In the README, a comment line right before a
# code block says what the block is:
#   <!-- readme-test: run -->          commands, run as they stand
#   <!-- readme-test: file NAME -->    a file the reader writes: saved as NAME
#                                      in the current folder
#   <!-- readme-test: output -->       what the run block before it shows; a
#                                      line "…" stands for lines left out
# A command line that runs the test workflow is left out: it would run this
# test again.
#
# Usage: check-readme.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
export LC_ALL=C

source=$(cd "$1" && pwd)
mkdir -p "$2"
scratch=$(cd "$2" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/clone" "$scratch/home" "$scratch/shown"
clone=$scratch/clone

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The copy: the files git knows (tracked and new ones it does not ignore),
# as they are in the working tree; without git, everything but build trees.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
     tar -c --null -T - -f -) | tar -x -C "$clone" -f -
else
  (cd "$source" && tar -c --exclude='./build' --exclude='./build/*' --exclude='./.git' -f - .) |
    tar -x -C "$clone" -f -
fi
[[ -f $clone/README.md && ! -e $clone/build ]] || { echo "the copy of the source tree failed" >&2; exit 1; }

# No command in the text is broken across lines: the README is installed as
# plain text, where a command split in two pastes as two commands. Outside
# the code blocks every line closes each `...` that it opens.
if ! awk '
    /^```/ { fenced = !fenced; next }
    !fenced { n = gsub(/`/, "`"); if (n % 2) { print "README.md:" NR ": a command goes on on the next line"; bad = 1 } }
    END { exit bad }' "$clone/README.md" >&2; then
  fail "the README breaks a command across lines"
fi

# The README's blocks as one script. Each run block writes what it shows to
# $shown/N, for the output block that may follow it, and then shows it;
# when a command fails, the shell ends at once and shows what its block
# wrote up to there.
{
  echo 'exec 3>&1'
  echo 'trap '\''status=$?; [ -n "$readme_block" ] && cat "$readme_block" >&3; exit $status'\'' EXIT'
  awk -v shown="$scratch/shown" '
  function quote(s) { gsub(/\047/, "\047\\\047\047", s); return "\047" s "\047" }
  /^<!-- readme-test: / { kind = $3; arg = $4; if (arg == "-->") arg = ""; next }
  kind != "" && /^```/ && !inside {
    inside = 1
    if (kind == "run") { n++; print "readme_block=" quote(shown "/" n); print "{" }
    else if (kind == "file") print "cat >" quote(arg) " <<\047README-FILE\047"
    else if (kind == "output") { expected = shown "/expected." n; printf "" > expected }
    next
  }
  inside && /^```/ {
    inside = 0
    if (kind == "run") print "} >\"$readme_block\" 2>&1 </dev/null; cat \"$readme_block\"; readme_block="
    else if (kind == "file") print "README-FILE"
    else if (kind == "output") close(expected)
    kind = ""
    next
  }
  inside && kind == "run" && /--preset test/ { print ": left out: " quote($0); next }
  inside && kind == "output" { print >> expected; next }
  inside { print }
' "$clone/README.md"
} >"$scratch/readme.sh"
grep -q 'cmake --install' "$scratch/readme.sh" || fail "the README shows no install command to run"
grep -q -- '--preset example' "$scratch/readme.sh" || fail "the README shows no example command to run"

echo "== the README's commands ($scratch/readme.sh)"
status=0
(
  cd "$clone"
  export HOME=$scratch/home
  unset DESTDIR CMAKE_INSTALL_PREFIX
  # A reader's shell, except that the first command that fails ends the run.
  exec bash -e "$scratch/readme.sh"
) >"$scratch/transcript" 2>&1 || status=$?
cat "$scratch/transcript"
((status == 0)) || fail "a command of the README failed (status $status)"

# What the README promises once its commands have run.
for f in .local/bin/umsetzen .local/bin/silben .local/bin/ruflist .local/bin/grammatik \
         grammatik/BEISPIEL.GRA grammatik/BEISPIEL.BAK grammatik/NAMEN.NAM; do
  [[ -e $scratch/home/$f ]] || fail "\$HOME/$f is missing"
done
ls "$scratch/home/.local/share/man/man1/umsetzen.1"* >/dev/null 2>&1 || fail "no umsetzen(1) under ~/.local/share/man"
# A hint of the programs begins its line; a note of grammatik that points
# into the source (FILE:LINE:COLUMN: Hinweis: ...) goes with a warning that
# the README shows on purpose.
if grep -a -n -E 'Fehler|nicht definiert|Diskfehler|Dateifehler|^Hinweis' "$scratch/transcript" >&2; then
  fail "the README's commands drew the messages above"
fi

# Every output block: its pieces between "…" lines appear in order, each as
# lines one after the other, in what the run block before it showed.
for expected in "$scratch"/shown/expected.*; do
  [[ -e $expected ]] || continue
  shown=$scratch/shown/${expected##*.}
  [[ -f $shown ]] || continue  # its run block never ran: failed above
  awk -v want="$expected" '
    BEGIN { while ((getline line < want) > 0) b[++n] = line }
    { r[++m] = $0 }
    END {
      i = 1; k = 1
      while (k <= n) {
        if (b[k] == "…") { k++; continue }
        for (e = k; e <= n && b[e] != "…"; e++) ;
        found = 0
        for (; i + (e - k) - 1 <= m && !found; i++) {
          ok = 1
          for (j = 0; j < e - k && ok; j++) ok = (r[i + j] == b[k + j])
          if (ok) { found = 1; i += e - k - 1 }
        }
        if (!found) { print "  not shown: " b[k] > "/dev/stderr"; exit 1 }
        k = e
      }
    }' "$shown" || fail "the output shown after block ${expected##*.} is not what the commands write"
done

if ((failures)); then
  echo "$failures claim(s) of the README do not hold (files in $scratch)" >&2
  exit 1
fi
echo "the README's commands work as written"

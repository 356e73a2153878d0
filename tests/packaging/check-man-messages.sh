#!/bin/sh
# SPDX-License-Identifier: MIT
# The lines that every program writes through the shared code (the
# run-time error stop, the guard of the standard descriptors, the file
# layer's waits and folder syncs) and ruflist's own lines of that kind are
# in each program's page, as a reader of the rendered page finds them. A
# new program, or a new line of the shared code, that its pages do not
# show fails here.
#
# Usage: check-man-messages.sh GROFF MAN_DIR
set -u

groff=$1
dir=$2
if [ ! -x "$groff" ]; then
  echo "groff not found ($groff): install the Debian package groff-base" >&2
  exit 1
fi

shared='Standardkanal geschlossen; /dev/null fehlt
Speicheranforderung von Arbeitsspeicher fehlgeschlagen: Cannot allocate memory
Schreiben von
Sichern von
Schliessen
wartet auf einen anderen Lauf, der
nicht gesichert:'
ruflist_own='(Text- oder Namensdatei)
Einstellen von Terminal'

failed=0
for program in umsetzen silben ruflist grammatik; do
  # One line of text, without hyphenation or breaks, spaces squeezed.
  text=$("$groff" -man -Tascii -P-cbou -rHY=0 -rLL=5000n "$dir/$program.1" 2>/dev/null | tr '\n' ' ' | tr -s ' ')
  messages=$shared
  if [ "$program" = ruflist ]; then messages="$shared
$ruflist_own"; fi
  while IFS= read -r message; do
    case "$text" in
      *"$message"*) ;;
      *)
        echo "$program.1 does not show \"$message\"" >&2
        failed=1
        ;;
    esac
  done <<MESSAGES
$messages
MESSAGES
done
exit "$failed"

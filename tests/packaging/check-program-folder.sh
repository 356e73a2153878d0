#!/bin/sh
# SPDX-License-Identifier: MIT
# check-program-folder.sh FOLDER PROGRAM...
#
# FOLDER holds exactly the PROGRAMs, each an executable file: no test, no
# benchmark tool, no leftover of a build of another layout.
set -eu
folder=$1
shift
status=0
for program in "$@"; do
  [ -f "$folder/$program" ] && [ -x "$folder/$program" ] || {
    echo "$folder/$program missing or not executable" >&2
    status=1
  }
done
for entry in "$folder"/* "$folder"/.[!.]*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  name=${entry##*/}
  case " $* " in
    *" $name "*) ;;
    *) echo "$folder holds $name, which is not a program a user runs" >&2; status=1 ;;
  esac
done
exit $status

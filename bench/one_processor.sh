# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154
# What the scripts share that time programs pinned to one processor by
# their processor time (user and system together) through
# umsetzen_cpu_time. A script sources it, after setting cpu (the
# processor) and cpu_time (the path of umsetzen_cpu_time).

# Stops the script unless every program named after TARGETS is built:
#   require_built TARGETS PROGRAM...
# TARGETS says which targets to build, as in "the targets umsetzen and
# umsetzen_cpu_time".
require_built() {
  local targets=$1 tool
  shift
  for tool in "$@"; do
    [[ -x $tool ]] || {
      echo "missing $tool: build $targets" >&2
      exit 1
    }
  done
}

# "MICROSECONDS KILOBYTES" of one run of the command on one processor: its
# processor time and its peak memory.
measure() { taskset -c "$cpu" "$cpu_time" "$@"; }

# The less of a time and the best so far (0 while there is none).
best() { if (($2 == 0 || $1 < $2)); then echo "$1"; else echo "$2"; fi; }

# The greater of two numbers.
most() { if (($1 > $2)); then echo "$1"; else echo "$2"; fi; }

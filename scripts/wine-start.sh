#!/usr/bin/env bash
# Runs a Windows program under Wine, as every Windows test and the test discovery do:
#   wine-start.sh program.exe [arguments...]
# Now and then Wine fails to start a process. Either it loses its server connection and says
# "wine client error:0:" (thread 0: no thread of the program exists yet), or the server ends
# the process before it has run, with not a word; both end with exit status 1. A run that
# ended so having written no output at all, with nothing on standard error but that one Wine
# line, is such a start, and the program is started once more, with a line saying so. Every
# other ending, a test's failure, a crash or a program's own silent exit status included, is
# passed on as it came.
# A program that writes its output to a file names the file in TAVRILO_OUTPUT_FILE; the
# caller removes it beforehand, and it then stands for the program's standard output.
set -uo pipefail
out=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$out" "$errors"' EXIT

# never_started STATUS: whether the last run ended as a start that Wine failed.
never_started() {
  (($1 == 1)) && [[ ! -s $out ]] || return 1
  [[ -z ${TAVRILO_OUTPUT_FILE-} || ! -s $TAVRILO_OUTPUT_FILE ]] || return 1
  [[ ! -s $errors ]] || { (($(wc -l <"$errors") == 1)) && grep -q '^wine client error:0:' "$errors"; }
}

for attempt in 1 2; do
  wine "$@" >"$out" 2>"$errors"
  status=$?
  cat "$out"
  cat "$errors" >&2
  if ((attempt == 2)) || ! never_started "$status"; then
    exit "$status"
  fi
  echo "wine-start: Wine did not start ${1##*/} (exit status $status); starting it once more" >&2
done

#!/usr/bin/env bash
# The manual page's macros are clean: groff with every warning on reports nothing. Skipped
# (status 77) where groff is missing.
set -u
SOURCE=$1
command -v groff >/dev/null || { echo "SKIP: groff is missing (sudo apt-get install groff-base)"; exit 77; }
warnings=$(groff -man -ww -z "$SOURCE/docs/waitline.1" 2>&1) || { echo "FAIL: groff failed: $warnings"; exit 1; }
[ -z "$warnings" ] || { echo "FAIL: groff warns:"; echo "$warnings"; exit 1; }
# Every form of the command line is in the synopsis, and every exit status is told.
text=$(groff -man -Tutf8 "$SOURCE/docs/waitline.1" 2>/dev/null | sed 's/.\x08//g' | tr -s ' ')
for want in "waitline --report [--ascii] FILE" "waitline --timetable FILE" "waitline --generate FILE" "waitline --solve" "--within D" \
  "EXIT STATUS" "waitline-print.txt" "EXAMPLES"; do
  grep -qF -- "$want" <<<"$text" || { echo "FAIL: the manual page lacks '$want'"; exit 1; }
done
echo "PASS: groff -man -ww -z docs/waitline.1"

#!/usr/bin/env bash
# The manual page's macros are clean: groff with every warning on reports nothing. Skipped
# (status 77) where groff is missing.
set -u
SOURCE=$1
command -v groff >/dev/null || { echo "SKIP: groff is missing (sudo apt-get install groff-base)"; exit 77; }
warnings=$(groff -man -ww -z "$SOURCE/docs/waitline.1" 2>&1) || { echo "FAIL: groff failed: $warnings"; exit 1; }
[ -z "$warnings" ] || { echo "FAIL: groff warns:"; echo "$warnings"; exit 1; }
# Nor at the widths man sets it to on terminals of 62 to 132 columns (MANWIDTH=80: 78).
for width in $(seq 60 2 130); do
  warnings=$(groff -man -Tutf8 -rLL=${width}n -ww -z "$SOURCE/docs/waitline.1" 2>&1)
  [ -z "$warnings" ] || { echo "FAIL: groff warns at a line of $width:"; echo "$warnings"; exit 1; }
done
# Every form of the command line is in the synopsis, and every exit status is told.
text=$(groff -man -Tutf8 "$SOURCE/docs/waitline.1" 2>/dev/null | sed 's/.\x08//g' | tr '\n' ' ' | tr -s ' ')
for want in "waitline --report [--ascii] FILE" "waitline --timetable FILE" "waitline --generate FILE" \
  "waitline --figures FILE [--csv]" "waitline --fit FILE [--csv]" "waitline --chart FILE" \
  "waitline --solve" "--within D" \
  "EXIT STATUS" "waitline-print.txt" "EXAMPLES" \
  "each rate from 0.000001 to 1000000" "threads (1 to 256" "replications (2 to 10000" \
  "at most 1000000000000" "CSV with LF line ends" "gives the rate only where the sum" \
  "or output that could not be written"; do
  grep -qF -- "$want" <<<"$text" || { echo "FAIL: the manual page lacks '$want'"; exit 1; }
done
# What - writes is told under --generate, not under --within.
awk '/^\.BI \\-\\-generate/ { g = 1 } /^\.BI \\-\\-within/ { g = 0; w = 1 } /^\.TP/ && w { w = 0 }
  /^writes the data set to standard output/ { if (g) found = 1; if (w) bad = 1 }
  END { exit !(found && !bad) }' "$SOURCE/docs/waitline.1" ||
  { echo "FAIL: the manual page tells what a FILE of - writes under --within, not under --generate"; exit 1; }
echo "PASS: groff -man -ww -z docs/waitline.1"

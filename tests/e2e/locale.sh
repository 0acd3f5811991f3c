#!/usr/bin/env bash
# The user's locale in a real terminal: under a locale whose decimal separator is a comma
# (fr_FR.UTF-8 or de_DE.UTF-8, where installed) the glyphs are Unicode and the solver still reads
# "1.5" and prints its figures with a decimal point; under LANG=C the screen falls back to ASCII.
REAL_BIN=$1
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

# Points E2E_BIN at a wrapper that runs the program under the locale given.
run_under() {
  printf '#!/bin/sh\nexec env -u LC_ALL -u LC_NUMERIC -u LC_CTYPE LANG=%s "%s" "$@"\n' "$1" "$REAL_BIN" \
    >"$E2E_DIR/under-locale"
  chmod +x "$E2E_DIR/under-locale"
  E2E_BIN="$E2E_DIR/under-locale"
}

# Starts the program afresh (a new temporary directory).
start_again() {
  e2e_cleanup
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-e2e.XXXXXX")
  E2E_STATUS_FILE="$E2E_DIR/status"
  run_under "$1"
  e2e_start
  e2e_wait_for "Highlight actions using the arrow keys"
}

# LANG=C: plain ASCII stand-ins for the glyphs.
start_again C
e2e_expect_rows 1 "$(cat <<'ROWS'
################################################################################
%%%%%%%%#:::::%%%%#:::%%#::%#:%#    Waitline    #%:#%::#%%:::#%%%%:::::#%%%%%%%%

            ooooooooooooooooooooooo
ROWS
)"
e2e_expect_rows 23 "$(cat <<'ROWS'
      E  Quit                                       ]_________________________[
                                     > Highlight actions using the arrow keys <
ROWS
)"
e2e_keys C-c
e2e_expect_exit 130

comma_locale=""
for name in fr_FR de_DE; do
  if locale -a 2>/dev/null | grep -qixE "$name\.utf-?8"; then
    comma_locale="$name.UTF-8"
    break
  fi
done
if [ -z "$comma_locale" ]; then
  echo "PASS: ASCII under LANG=C (no fr_FR or de_DE locale installed: the decimal point not tried)"
  exit 0
fi

start_again "$comma_locale"
e2e_expect_rows 13 " PICK SERVICE MODEL                 ∩∩∩∩∩                  ∩∩∩∩∩"
e2e_keys Down Down Down Down Down Down Down Down Down Enter
e2e_wait_for "How many servers for this trial ?"
e2e_keys -l 1
e2e_keys Enter
e2e_wait_for "Type a capital Z when finished entering all parameter values."
e2e_keys -l a
e2e_wait_for "Enter the value of LAMBDA"
e2e_keys -l 1.5
e2e_keys Enter
e2e_wait_for "Type A if you know LAMBDA"
e2e_keys -l b
e2e_wait_for "Enter the value of MU"
e2e_keys -l 2.25
e2e_keys Enter
e2e_wait_for "Type A if you know LAMBDA"
e2e_keys -l Z
e2e_wait_for "Pb is calculated to be"
e2e_expect_rows 4 "$(cat <<'ROWS'
         LAMBDA is given as 1.500000            Lq is given as 0.000000
             MU is given as 2.250000            Ws is given as 0.000000
ROWS
)"
e2e_expect_rows 12 "$(cat <<'ROWS'
Service Rate . . . . . . . . . MU. . .is calculated to be 2.250000
Server Utilization . . . . . . RHO. . is calculated to be 0.666667
ROWS
)"
e2e_keys C-c
e2e_expect_exit 130
echo "PASS: ASCII under LANG=C; decimal point under $comma_locale"

#!/usr/bin/env bash
# The console's own keys in a real terminal, on the transaction report of model 1 with five
# customers: F12 appends the screen to waitline-print.txt, Ctrl-P echoes the report's lines into
# it, Ctrl-S holds the output until the next key, and neither that key nor the others reach the
# program.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

PRINTER="$E2E_DIR/waitline-print.txt"
OPTIONS_TITLE="                              Transaction Report Options"

# Types one key (a tmux key name, or -l and text) and gives the program a moment to take it, for
# the steps whose screen does not change.
key_then_settle() { e2e_keys "$@"; sleep 0.5; }

# Waits (at most E2E_TIMEOUT) until the printer's file has the number of lines given.
wait_printer_lines() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(wc -l <"$PRINTER" 2>/dev/null)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || return 0
    sleep 0.05
  done
}

e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Enter
e2e_wait_for "* Enter the # of the service model :"
e2e_keys -l 1
e2e_wait_for "    = 1"
e2e_keys Down Enter
e2e_wait_for "* Enter the # in population :"
e2e_keys -l 5
e2e_keys Enter
e2e_wait_for "    = 5"
e2e_keys Down Down Down Down Enter
e2e_wait_for "* type animation speed :"
e2e_keys -l 0
e2e_keys Enter
e2e_wait_for "    = 0"
e2e_keys Down Enter
e2e_wait_for "$(printf '█%.0s' {1..80})"
e2e_keys Space
e2e_wait_for "Simulate"
e2e_keys Down Enter
e2e_wait_for "Transaction Report Options"

# F12: the 25 rows, trailing blanks dropped, and a blank line; the screen stays as it was.
e2e_keys F12
wait_printer_lines 26
[ -f "$PRINTER" ] || e2e_fail "F12 wrote no $PRINTER"
[ "$(wc -l <"$PRINTER")" = 26 ] || e2e_fail "F12 printed $(wc -l <"$PRINTER") lines, not 25 and a blank"
[ "$(head -1 "$PRINTER")" = "$OPTIONS_TITLE" ] || e2e_fail "F12 printed '$(head -1 "$PRINTER")' first"
[ "$(sed -n 25,26p "$PRINTER" | tr -d '\n')" = "" ] || e2e_fail "rows 25 and 26 of the print are not blank"
e2e_expect_rows 1 "$OPTIONS_TITLE"
rm -f "$PRINTER"

# The first space bar, then in one burst: echo on, the second space bar, and the pause, which
# holds the report before its first line.
key_then_settle Space
e2e_keys C-p Space C-s
sleep 0.5
e2e_expect_rows 1 "$OPTIONS_TITLE"
[ ! -e "$PRINTER" ] || e2e_fail "the held report was echoed: $(cat "$PRINTER")"

# Any key resumes, and is not passed on: the report runs to its end and its closing pause still
# waits for a key.
e2e_keys -l x
e2e_wait_for "Waitline Transaction Report completed"
sleep 0.3
e2e_expect_rows 20 "$(cat <<'ROWS'
Cust# 5 Server is released at time = 95.
Cust# 5 Queue size is reset(-) at time = 95 to size = 0.

                     Waitline Transaction Report completed
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
ROWS
)"
key_then_settle C-p
wait_printer_lines 38
got=$(sed -n '1,7p;34,$p' "$PRINTER")
want=$(cat <<'LINES'


                          Waitline Transaction Report
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~

Cust# 1 Arrival generated at time = 10.
Cust# 1 Service duration generated = 3.
Cust# 5 Server is released at time = 95.
Cust# 5 Queue size is reset(-) at time = 95 to size = 0.

                     Waitline Transaction Report completed
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
LINES
)
[ "$got" = "$want" ] ||
  e2e_fail "the echoed report differs (< expected, > printed):"$'\n'"$(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got"))"
[ "$(wc -l <"$PRINTER")" = 38 ] || e2e_fail "the echo printed $(wc -l <"$PRINTER") lines, not 38"

e2e_keys Space
e2e_wait_for "Will you be printing the graphs?"
e2e_keys C-c
e2e_expect_exit 130
echo "PASS: print screen, printer echo and the pause key in a terminal"

#!/usr/bin/env bash
# The equation solver in a real terminal: SOLVE OTHER MODELS, one server, lambda 3 and mu 4,
# the echo and the single-server statistics; Esc leads back to the main menu, Quit ends.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Down Down Down Down Down Down Down Down Enter
e2e_wait_for "How many servers for this trial ?"
e2e_keys -l 1
e2e_keys Enter
e2e_wait_for "Type a capital Z when finished entering all parameter values."
e2e_keys -l a
e2e_wait_for "Enter the value of LAMBDA"
e2e_keys -l 3
e2e_keys Enter
e2e_wait_for "Type A if you know LAMBDA"
e2e_keys -l b
e2e_wait_for "Enter the value of MU"
e2e_keys -l 4
e2e_keys Enter
e2e_wait_for "Type A if you know LAMBDA"
e2e_keys -l Z
e2e_wait_for "Pb is calculated to be"
e2e_expect_rows 1 "$(e2e_shared_rows "$E2E_SCREENS/solver_mm1.txt" 1 24)"

# Esc on the statistics screen returns to the main screen, drawn afresh.
e2e_keys Escape
e2e_wait_for "Highlight actions using the arrow keys"
e2e_wait_attrs 13 "rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"
e2e_keys Down Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: the equation solver shows the single-server statistics"

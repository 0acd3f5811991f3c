#!/usr/bin/env bash
# The single-server reports in a real terminal: model 1's demonstration at speed 0, then
# GRAPHS & REPORTS through the options (skipped), the graphs question, both test screens, to the
# Postsimulation Report and its figures (the screens of screens/model1_report.txt, which the
# browser test plays too), the M/M/1 statistics, and back to the main menu.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

e2e_start
e2e_play_screens "$(dirname "$0")/screens/model1_report.txt" "postsimulation report"

# λ is below μ, so the M/M/1 statistics follow; Space returns to a fresh main screen.
e2e_keys Space
e2e_wait_for "Steady State Server Statistics"
e2e_wait_for "To see the notes type H."
e2e_keys Space
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: model 1's reports to the Postsimulation Report and the M/M/1 statistics"

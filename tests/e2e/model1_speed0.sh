#!/usr/bin/env bash
# The single-server demonstration at speed 0 in a real terminal: model 1 and speed 0 chosen from
# the menu, BEGIN SIMULATION finishes at once with the labels, counters and queue column of the
# last events, no clock and no walk, and the bar of full blocks on row 24. The screens after
# every key are those of screens/model1_report.txt, which the browser test plays too.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

e2e_start
e2e_play_screens "$(dirname "$0")/screens/model1_report.txt" "run ended"

# A key ends the run; Quit is four items further down.
e2e_keys Space
e2e_wait_for "Simulate"
e2e_keys Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: model 1 at speed 0 from the menu"

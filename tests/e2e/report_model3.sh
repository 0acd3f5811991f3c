#!/usr/bin/env bash
# The parallel reports in a real terminal: model 3's demonstration at speed 0, then GRAPHS &
# REPORTS through the options (skipped), the graphs question and the three test screens, to the
# Postsimulation Report with its eighteen figures, then the optimisation and the M/M/2 screens.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

e2e_start
e2e_run_at_speed0 3
e2e_keys Space
e2e_wait_for "Simulate"

e2e_keys Down Enter
e2e_wait_for "Transaction Report Options"
e2e_keys -l s
e2e_wait_for "Will you be printing the graphs?"
e2e_keys -l n
e2e_wait_for "Arrivals to Servers"
e2e_keys Space
e2e_wait_for "Service Duration - Server 1"
e2e_keys Space
e2e_wait_for "Service Duration - Server 2"
e2e_keys Space
e2e_wait_for "Postsimulation Report"
e2e_expect_rows 1 "$(e2e_shared_rows "$E2E_SCREENS/model3_postsimulation.txt" 1 20)"

# λ is below twice the average rate: the optimisation for this run, then the M/M/2 statistics.
e2e_keys Space
e2e_wait_for "The optimal number of servers, for this simulation run, = 2 servers."
e2e_keys Space
e2e_wait_for "Economic Service Optimization"
e2e_keys Space
e2e_wait_for "To see the notes type H."
e2e_keys Space
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: model 3's reports to the Postsimulation Report, the optimisation and the M/M/2 statistics"

#!/usr/bin/env bash
# The single-server reports in a real terminal: model 1's demonstration at speed 0, then
# GRAPHS & REPORTS through the options (skipped), the graphs question, both test screens, to the
# Postsimulation Report and its figures, the M/M/1 statistics, and back to the main menu.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

e2e_start
e2e_run_at_speed0 1
e2e_keys Space
e2e_wait_for "Simulate"

e2e_keys Down Enter
e2e_wait_for "Transaction Report Options"
e2e_keys -l s
e2e_wait_for "Will you be printing the graphs?"
e2e_keys -l n
e2e_wait_for "Chi-Square Goodness of Fit Test"
e2e_keys Space
e2e_wait_for "for Exponential Distribution"
e2e_keys Space
e2e_wait_for "Postsimulation Report"
e2e_expect_rows 1 "$(cat <<'ROWS'
                                  Postsimulation Report
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
 Arrival rate..........................(lambda)..= 6.000000 per 60 time units
 Service rate for server 1.................(mu)..= 6.020067 per 60 time units
 Longest service time server 1...................= 43
 Shortest service time server 1..................= 3
 Server utilization server 1..............(rho)..= 99.666667 %
 Maximum size of queue...........................= 5
 Interarrival time sample variance...............= 0.000000
 Interarrival time sample standard deviation.....= 0.000000
 Optimal service rate............................= 8.449490
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
 These results assume that "Time" begins at zero.
 These results are based, intentionally, on "steady state" formulas defined
 for (arrival rate < service rate). Interpret "variant" conditions with care.
ROWS
)"

# λ is below μ, so the M/M/1 statistics follow; Space returns to a fresh main screen.
e2e_keys Space
e2e_wait_for "Steady State Server Statistics"
e2e_wait_for "To see the notes type H."
e2e_keys Space
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: model 1's reports to the Postsimulation Report and the M/M/1 statistics"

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
e2e_expect_rows 1 "$(cat <<'EOF'
                           Paramameter Values Entered
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
         1 Server(s) in this trial              Ls is given as 0.000000
         LAMBDA is given as 3.000000            Lq is given as 0.000000
             MU is given as 4.000000            Ws is given as 0.000000
            RHO is given as 0.000000            Wq is given as 0.000000
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~

                          Steady State Server Statistics
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
Arrival Rate . . . . . . . . . LAMBDA is calculated to be 3.000000
Service Rate . . . . . . . . . MU. . .is calculated to be 4.000000
Server Utilization . . . . . . RHO. . is calculated to be 0.750000
Length in system . . . . . . . . . Ls is calculated to be 3.000000
Length in queue. . . . . . . . . . Lq is calculated to be 2.250000
Length in busy queue . . . . . . . Lb is calculated to be 3.000000
Wait in system . . . . . . . . . . . . Ws is calculated to be 1.000000
Wait in queue. . . . . . . . . . . . . Wq is calculated to be 0.750000
Wait in busy queue . . . . . . . . . . Wb is calculated to be 1.000000
Variance, Std-Dev., of length in system. . Vls = 12, √Vls = 3.4641
Variance, Std-Dev., of wait in system. . . Vws =  1, √Vws =  1
Probability of no arrivals to system . . . . . Po is calculated to be 0.250000
Probability of busy system . . . . . . . . . . Pb is calculated to be 0.750000
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
EOF
)"

# Esc on the statistics screen returns to the main screen, drawn afresh.
e2e_keys Escape
e2e_wait_for "Highlight actions using the arrow keys"
e2e_wait_attrs 13 "rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"
e2e_keys Down Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: the equation solver shows the single-server statistics"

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
e2e_expect_rows 1 "$(cat <<'ROWS'
                                  Postsimulation Report
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
 Arrival rate..........................(lambda)..= 6.000000 per 60 time units
 Service rate for server 1.......................= 6.030151 per 60 time units
 Longest service time server 1...................= 43
 Shortest service time server 1..................= 3
 Longest service time server 2...................= 32
 Shortest service time server 2..................= 4
 Service rate for server 2.......................= 6.060606 per 60 time units
 Combined Service rate for servers 1 and 2.......= 12.090757 per 60 time units
 Average Service rate for servers 1 and 2..(mu)..= 6.045378 per 60 time units
 Server utilization server 1.....................= 64.401291 %
 Server utilization server 2.....................= 32.038834 %
 Average server utilization servers 1 and 2......= 48.220066 %
 Longest wait in the queue.......................= 22
 Maximum size of queue...........................= 3
 Number of customers sent through the queue......= 4
 Arrival rate sample variance....................= 0.000000
 Arrival rate sample standard deviation..........= 0.000000
 Optimal number of servers.......................= 2
ROWS
)"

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

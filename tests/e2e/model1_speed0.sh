#!/usr/bin/env bash
# The single-server demonstration at speed 0 in a real terminal: model 1 and speed 0 chosen from
# the menu, BEGIN SIMULATION finishes at once with the labels, counters and queue column of the
# last events, no clock and no walk, and the bar of full blocks on row 24.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

NORMAL_ROW=$(printf '.%.0s' {1..80})
BEGIN_ROW="rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"

e2e_start
e2e_run_at_speed0 1
e2e_expect_rows 4 "$(cat <<'ROWS'
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩                                  = 1
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 310
       INSTRUCTIONS                 Released 321
SET ANIMATION SPEED                                                        = 0
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████
ROWS
)"
e2e_wait_attrs 19 "$BEGIN_ROW"
e2e_wait_attrs 12 "$NORMAL_ROW"
e2e_wait_attrs 14 "$NORMAL_ROW"

# A key ends the run; Quit is four items further down.
e2e_keys Space
e2e_wait_for "Simulate"
e2e_keys Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: model 1 at speed 0 from the menu"

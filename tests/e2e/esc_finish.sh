#!/usr/bin/env bash
# Esc during the series demonstration at speed 5 (about 49 s at its pace) finishes it at once in
# a real terminal: the bar of full blocks fills row 24 long before the pace would have ended the
# run, over the last screen of the run; that Esc is used up, so the bar waits for a fresh key. An
# Esc typed together with the Enter that starts the run (one read of the terminal) finishes it
# too.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

BAR=$(printf '█%.0s' {1..80})

# The pace is kept by the clock, however fast the machine: after its first seconds the run still
# has over 40 s to go, so a bar within 20 s of the Esc is the Esc's doing, and only a hang takes
# longer.
FINISH_LIMIT=20

# Waits for the bar on row 24 at most $1 seconds after the keys just sent ($2 names them).
expect_bar_within() {
  local limit=$1 what=$2 sent=$EPOCHREALTIME elapsed
  until [ "$(e2e_rows 24 24)" = "$BAR" ]; do
    elapsed=$(awk -v a="$sent" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
    awk -v e="$elapsed" -v limit="$limit" 'BEGIN { exit !(e > limit) }' &&
      e2e_fail "the run had not ended ${elapsed}s after $what"
    sleep 0.02
  done
}

# The Esc was used up: the bar still waits half a second later, and the next key ends it and
# the menu's Quit ends the program.
expect_fresh_key_then_quit() {
  sleep 0.5
  [ "$(e2e_rows 24 24)" = "$BAR" ] || e2e_fail "the bar did not wait for a fresh key"
  e2e_keys Space
  e2e_wait_for "Last Act Simulate"
  e2e_keys Down Down Down Down Enter
  e2e_expect_exit 0
}

e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Down Down Down Down Down Enter
e2e_wait_for "Clock Time"
sleep 1
e2e_keys Escape
expect_bar_within $FINISH_LIMIT "Esc"
e2e_expect_rows 4 "$(cat <<'ROWS'
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0              Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩                  ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ                  Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀                  ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 310           Captured 354
       INSTRUCTIONS                 Released 321           Released 386
SET ANIMATION SPEED                 Clock Time 386
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░ ░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████
► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓
ROWS
)"

expect_fresh_key_then_quit

# Enter and Esc typed together: the Esc comes behind the Enter that starts the run.
e2e_tmux kill-server 2>/dev/null
rm -f "$E2E_STATUS_FILE"
e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Down Down Down Down Down
e2e_wait_attrs 19 "rrrrrrrrrrrrrrrrrrr............................................................."
e2e_keys Enter Escape
expect_bar_within $FINISH_LIMIT "Enter and Esc"
e2e_wait_for "Clock Time 386"
expect_fresh_key_then_quit
echo "PASS: Esc finishes the paced series demonstration at once"

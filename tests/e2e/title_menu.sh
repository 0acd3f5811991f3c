#!/usr/bin/env bash
# The title screen and menu in a real terminal: the title rows, the highlight moving in reverse
# video, Quit ending with status 0 and the terminal given back as it was.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

NORMAL_ROW=$(printf '.%.0s' {1..80})
ITEM_ROW="rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"

e2e_start
# The title screen as the unit test of the main menu pins it: its rows, the cursor hidden, the
# reverse title and first item.
e2e_play_screens "$E2E_SCREENS/model1_report.txt" "title"
e2e_wait_attrs 14 "$NORMAL_ROW"

# Down moves the highlight to the next item; Up on the first item stays there.
e2e_keys Down
e2e_wait_attrs 14 "$ITEM_ROW"
e2e_wait_attrs 13 "$NORMAL_ROW"
e2e_keys Up Up
e2e_wait_attrs 13 "$ITEM_ROW"
e2e_wait_attrs 14 "$NORMAL_ROW"

# P acts as Down; ten steps down reach Quit, and one more stays there.
e2e_keys -l P
e2e_wait_attrs 14 "$ITEM_ROW"
e2e_keys Down Down Down Down Down Down Down Down Down Down
e2e_wait_attrs 23 "$ITEM_ROW"
e2e_wait_attrs 22 "$NORMAL_ROW"
e2e_expect_rows 23 "      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌"

e2e_keys Enter
e2e_expect_exit 0
echo "PASS: title screen, highlight and Quit"

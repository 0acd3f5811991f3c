#!/usr/bin/env bash
# The terminal's cursor in a real terminal: it stands where the console's cursor is, and shows only
# while an echoed key or a number is typed: hidden on the menu and during an animation, shown at
# the model prompt and while the animation speed is typed, following the digits and Backspace.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

CURSOR='#{cursor_flag} #{cursor_y} #{cursor_x}'  # shown (1) or hidden, row and column from 0

e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
e2e_wait_format "$CURSOR" "0 24 0"  # parked at (25, 1) by the menu

e2e_keys Enter
e2e_wait_for "* Enter the # of the service model :"
e2e_wait_format "$CURSOR" "1 23 38"  # where the echoed key lands
e2e_keys -l 1
e2e_wait_for "    = 1"
e2e_wait_format "$CURSOR" "0 24 0"

e2e_keys Down Down Down Down Down Enter
e2e_wait_for "* type animation speed :"
e2e_wait_format "$CURSOR" "1 23 26"
e2e_keys -l 34
e2e_wait_format "$CURSOR" "1 23 28"
e2e_keys BSpace
e2e_wait_format "$CURSOR" "1 23 27"
e2e_keys Enter
e2e_wait_for "    = 3"
e2e_wait_format "$CURSOR" "0 24 0"

e2e_keys Down Enter
e2e_wait_for "Clock Time"
[ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_flag}')" = 0 ] ||
  e2e_fail "the cursor shows during the animation"
e2e_keys C-c
e2e_expect_exit 130
echo "PASS: the cursor follows the console and shows only while typing"

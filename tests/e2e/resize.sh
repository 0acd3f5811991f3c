#!/usr/bin/env bash
# Terminal sizes: a terminal smaller than 80 x 25 shows a centred message naming both sizes,
# wrapped to its width, and the screen comes back as soon as it is large enough, at the top left
# of a larger terminal.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

TITLE_ROWS=$(e2e_shared_rows "$E2E_SCREENS/model1_report.txt" 1 2 title)
ITEM_ROW="rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"

e2e_start
e2e_wait_for "Highlight actions using the arrow keys"

e2e_tmux resize-window -t "$E2E_TARGET" -x 60 -y 20
e2e_wait_for "This one has 60 x 20"
e2e_expect_rows 9 "$(cat <<'ROWS'

 Waitline needs a terminal of at least 80 x 25 characters.
        This one has 60 x 20: please make it larger.

ROWS
)"
# Keys still reach the program while the message shows.
e2e_keys Down

# Narrower than the message: each line is wrapped to the width there is.
e2e_tmux resize-window -t "$E2E_TARGET" -x 30 -y 10
e2e_wait_for "This one has 30 x 10"
e2e_expect_rows 3 "$(cat <<'ROWS'

 Waitline needs a terminal of
 at least 80 x 25 characters.
 This one has 30 x 10: please
       make it larger.

ROWS
)"

e2e_tmux resize-window -t "$E2E_TARGET" -x 100 -y 30
e2e_wait_for "Highlight actions using the arrow keys"
e2e_expect_rows 1 "$TITLE_ROWS"
e2e_expect_rows 24 "$(cat <<'ROWS'
                                     ► Highlight actions using the arrow keys ◄
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░░░▒▒▓░░▒▓░▒▓





ROWS
)"
e2e_wait_attrs 14 "$ITEM_ROW"

e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_wait_format '#{pane_width}x#{pane_height}' 80x25
e2e_expect_rows 1 "$TITLE_ROWS"
e2e_keys Down
e2e_wait_attrs 15 "$ITEM_ROW"
e2e_keys Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
echo "PASS: small terminal message and resizing"

#!/usr/bin/env bash
# Enter alone at a row-24 prompt in a real terminal is no entry, and it moves nothing: the cursor
# stays where the prompt left it and no row changes, so the next entry does not scroll the
# screen. Whole screens (the 25 rows, their attributes and the cursor) after Enter alone at the
# population prompt and after the number that follows; then the same at an arrival prompt.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

CURSOR='#{cursor_flag} #{cursor_y} #{cursor_x}'  # shown (1) or hidden, row and column from 0

# Waits for the 25 rows, then checks the attributes of every row and the cursor.
expect_whole_screen() {
  local rows=$1 attributes=$2 cursor=$3 what=$4 row=1 line
  e2e_wait_screen "$rows" "$what"
  while IFS= read -r line; do
    e2e_wait_attrs "$row" "$line"
    row=$((row + 1))
  done <<<"$attributes"
  e2e_wait_format "$CURSOR" "$cursor"
}

PLAIN=$(printf '.%.0s' {1..80})
TITLE_ATTRS="................................rrrrrrrrrrrrrrrr................................"
attributes_with_highlight() {  # the rows' attributes with the menu item of row $1 highlighted
  local row
  for row in {1..25}; do
    if [ "$row" = 2 ]; then echo "$TITLE_ATTRS"
    elif [ "$row" = "$1" ]; then echo "rrrrrrrrrrrrrrrrrrr............................................................."
    else echo "$PLAIN"; fi
  done
}

# The title screen and the menu, 25 rows, with rows 14 (# IN POPULATION), 24 and 25 given; the
# others are the title screen's, as the shared table of screens has it.
menu_screen() {
  e2e_shared_rows "$E2E_SCREENS/model1_report.txt" 1 13 title
  printf '%s\n' "$1"
  e2e_shared_rows "$E2E_SCREENS/model1_report.txt" 15 23 title
  printf '%s\n%s' "$2" "$3"
}

e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down Enter
e2e_wait_for "* Enter the # in population :"
e2e_keys Enter
expect_whole_screen "$(menu_screen \
  '    # IN POPULATION                 Φ   Φ                  Φ   Φ' \
  ' * Enter the # in population :       ► Highlight actions using the arrow keys ◄' \
  '► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓')" \
  "$(attributes_with_highlight 14)" "1 23 31" "after Enter alone at the population prompt"

e2e_keys -l 5
e2e_keys Enter
expect_whole_screen "$(menu_screen \
  '    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 5' \
  '' \
  '► Last Act # in population▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓')" \
  "$(attributes_with_highlight 14)" "0 24 0" "after the population that follows"

# An arrival prompt: Enter alone keeps the cursor after "arrival time #1 = "; the number that
# follows is taken as ever, and the first row is still the top of the screen.
e2e_keys Down Enter
e2e_wait_for "arrival time #1 ="
e2e_keys Enter
e2e_wait_format "$CURSOR" "1 23 18"
e2e_keys -l 7
e2e_keys Enter
e2e_wait_for "arrival time #2 ="
e2e_expect_rows 24 "arrival time #2 ="
e2e_expect_rows 25 "► Last Act arrival time #1 = 7▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓"
e2e_expect_rows 1 "$(printf '█%.0s' {1..80})"
e2e_wait_format "$CURSOR" "1 23 18"
e2e_keys C-c
e2e_expect_exit 130
echo "PASS: Enter alone at a row-24 prompt moves nothing"

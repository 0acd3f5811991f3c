#!/usr/bin/env bash
# A read-only hand-out in a folder where everybody may write, opened by a user who may not write
# the file itself: it opens without saving, row 24 says so once at the start, entries are taken
# but never written, the file is never replaced, and Quit ends with status 0 (the notice was
# given). Run as root, the program runs as the user nobody (setpriv); as another user, the
# hand-out is that user's own read-only file.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

BIN=$E2E_BIN
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is missing"; exit 77; }
  setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null ||
    { echo "SKIP: cannot run as the user nobody here"; exit 77; }
  cat >"$E2E_DIR/as-nobody" <<WRAPPER
#!/bin/sh
exec setpriv --reuid=65534 --regid=65534 --clear-groups -- '$BIN' "\$@"
WRAPPER
  chmod 755 "$E2E_DIR/as-nobody"
  E2E_BIN=$E2E_DIR/as-nobody
fi
chmod 777 "$E2E_DIR"
printf 'model = 1\npopulation = 1\narrivals = [5]\nservice1 = [2]\n' >"$E2E_DIR/handout.toml"
chmod 444 "$E2E_DIR/handout.toml"
before=$(ls -li "$E2E_DIR/handout.toml")

e2e_start handout.toml
e2e_wait_for "PICK SERVICE MODEL"
e2e_expect_rows 24 " * handout.toml is read-only: entries will not be saved"
e2e_keys Down Enter
e2e_wait_for "* Enter the # in population :"
e2e_keys -l 3
e2e_keys Enter
e2e_wait_for "    = 3"
e2e_expect_rows 24 ""
[ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{window_bell_flag}')" = 0 ] ||
  e2e_fail "the bell rang for an entry into a read-only file"
e2e_keys Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
[ "$(ls -li "$E2E_DIR/handout.toml")" = "$before" ] || e2e_fail "the hand-out was replaced"
grep -qx 'population = 1' "$E2E_DIR/handout.toml" || e2e_fail "the hand-out was written"
e2e_screen | grep -q "waitline:" && e2e_fail "a message on leaving: $(e2e_screen | grep waitline:)"
echo "PASS: a read-only data set opens without saving"

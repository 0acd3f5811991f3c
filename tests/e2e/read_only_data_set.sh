#!/usr/bin/env bash
# A read-only hand-out in a folder where everybody may write, opened by a user who may not write
# the file itself: it opens without saving, row 24 says so once at the start, entries are taken
# but never written, the file is never replaced, and Quit ends with status 0 (the notice was
# given). So does a file in a folder that refuses every save (no new file in it, or its sticky
# bit and another owner), and a folder that does not exist is refused at the start. Run as root,
# the program runs as the user nobody (setpriv); as another user, the hand-out is that user's
# own read-only file.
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

# ---- a folder that refuses every save: said once at the start, no bell at an entry ----------
# Starts the program afresh on FILE and checks row 24, one entry without a bell, Quit status 0
# and FILE as it was.
never_saved() {
  local file=$1 notice=$2 before
  before=$(ls -li "$E2E_DIR/$file" 2>&1; cat "$E2E_DIR/$file" 2>&1)
  e2e_tmux kill-server 2>/dev/null
  rm -f "$E2E_STATUS_FILE"
  e2e_start "$file"
  e2e_wait_for "PICK SERVICE MODEL"
  e2e_expect_rows 24 "$notice"
  e2e_keys Down Enter
  e2e_wait_for "* Enter the # in population :"
  e2e_keys -l 3
  e2e_keys Enter
  e2e_wait_for "    = 3"
  [ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{window_bell_flag}')" = 0 ] ||
    e2e_fail "$file: the bell rang for an entry that is never saved"
  e2e_keys Down Down Down Down Down Down Down Down Down Enter
  e2e_expect_exit 0
  [ "$(ls -li "$E2E_DIR/$file" 2>&1; cat "$E2E_DIR/$file" 2>&1)" = "$before" ] ||
    e2e_fail "$file was written"
  e2e_screen | grep -q "waitline:" && e2e_fail "a message on leaving: $(e2e_screen | grep waitline:)"
}

# A writable file in a folder that takes no new file (the folder root's, or read-only).
mkdir "$E2E_DIR/closed"
printf 'population = 1\n' >"$E2E_DIR/closed/a.toml"
chmod 666 "$E2E_DIR/closed/a.toml"
chmod 555 "$E2E_DIR/closed"
never_saved closed/a.toml " * folder closed cannot be written: entries will not be saved"
never_saved closed/new.toml " * folder closed cannot be written: entries will not be saved"
chmod 755 "$E2E_DIR/closed"

# A class folder with the sticky bit: the group may write the file, only its owner replace it.
if [ "$(id -u)" = 0 ]; then
  mkdir "$E2E_DIR/class"
  chmod 1777 "$E2E_DIR/class"
  printf 'population = 1\n' >"$E2E_DIR/class/g.toml"
  chown 0:65534 "$E2E_DIR/class/g.toml"
  chmod 664 "$E2E_DIR/class/g.toml"
  never_saved class/g.toml " * class/g.toml may be replaced by its owner only: entries will not be saved"
else
  echo "skipped: the sticky class folder (a file of another owner needs root)"
fi

# A folder that does not exist: refused at the start.
e2e_tmux kill-server 2>/dev/null
rm -f "$E2E_STATUS_FILE"
e2e_start nonexist/x.toml
e2e_expect_exit 2
e2e_wait_for "waitline: nonexist/x.toml: cannot be made: there is no folder nonexist"

echo "PASS: a read-only data set opens without saving"

#!/usr/bin/env bash
# `waitline FILE` in a real terminal: a missing FILE is made at the first entry; every entry is
# in the file at once, so the program killed with SIGKILL right after one has it when started
# again on the same file, and the temporary file such a kill can leave is removed at the next
# start. A save that fails rings the bell and is named on leaving, however the program ends
# (Quit then ends with status 1). A file changed outside the program is not written over. A
# read-only file is opened without saving, and a file with two names is refused. Without a FILE
# nothing is written.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

# Starts the program afresh in the same directory with these arguments.
start_again() {
  e2e_tmux kill-server 2>/dev/null
  rm -f "$E2E_STATUS_FILE"
  e2e_start "$@"
  e2e_wait_for "Highlight actions using the arrow keys"
}

# ---- the entries survive a SIGKILL -------------------------------------------------------
# A temporary file that a run killed while saving left: its process is gone.
sh -c 'exit 0' &
gone_pid=$!
wait "$gone_pid"
stale=".waitline-$gone_pid-Xy12Zw"
echo "half a data set" >"$E2E_DIR/$stale"
start_again lab.toml
[ ! -e "$E2E_DIR/$stale" ] || e2e_fail "the temporary file of a run that is gone was kept"
[ ! -e "$E2E_DIR/lab.toml" ] || e2e_fail "lab.toml was made before any entry"
e2e_keys Down Enter
e2e_wait_for "* Enter the # in population :"
e2e_keys -l 2
e2e_keys Enter
e2e_wait_for "    = 2"
grep -qx 'population = 2' "$E2E_DIR/lab.toml" || e2e_fail "the population is not in lab.toml"
e2e_keys Down Enter
e2e_wait_for "arrival time #1 ="
e2e_keys -l 7
e2e_keys Enter
e2e_wait_for "arrival time #1 = 7"
kill -KILL "$(e2e_program_pid)"
e2e_expect_status_file() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ! -f "$E2E_STATUS_FILE" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end"
    sleep 0.05
  done
  [ "$(cat "$E2E_STATUS_FILE")" = "$1" ] || e2e_fail "status $(cat "$E2E_STATUS_FILE"), expected $1"
}
e2e_expect_status_file 137
grep -qxF '    7, 0,' "$E2E_DIR/lab.toml" || e2e_fail "the first arrival time is not in lab.toml: $(cat "$E2E_DIR/lab.toml")"
[ "$(ls -A "$E2E_DIR" | grep -c '^\.lab\.toml\.tmp')" = 0 ] || e2e_fail "a temporary file was left"
[ "$(ls -A "$E2E_DIR" | grep -c '^\.waitline-')" -le 1 ] || e2e_fail "temporary files were left"

# Started again on the same file: population 2 with the second arrival time not entered yet,
# so BEGIN SIMULATION of the demonstration's model 2 refuses with both.
start_again lab.toml
e2e_keys Down Down Down Down Down Down Enter
e2e_wait_for "Enter arrival time for all 2 in population."
e2e_keys Space
e2e_wait_for "$(printf '█%.0s' {1..80})"
e2e_keys Space
e2e_wait_for "Last Act Simulate"  # the pause has taken its key and dropped what was typed ahead
e2e_keys Down Down Down Down Enter
e2e_expect_exit 0

# ---- a save that fails: the bell, and the reason on leaving --------------------------------
# An entry whose save fails (the folder is gone), then the program ended by KEYS with STATUS:
# the unsaved entry is said however it ends.
unsaved_entry_then() {
  local speed=$1 status=$2
  shift 2
  mkdir "$E2E_DIR/gone"
  start_again gone/lab.toml
  rmdir "$E2E_DIR/gone"
  e2e_keys Down Down Down Down Down Enter
  e2e_wait_for "* type animation speed :"
  e2e_keys -l "$speed"
  e2e_keys Enter
  e2e_wait_for "    = $speed"
  e2e_wait_format '#{window_bell_flag}' 1
  e2e_keys "$@"
  e2e_expect_exit "$status"
  e2e_wait_for "waitline: the last entry was not saved: gone/lab.toml: cannot be written"
}
unsaved_entry_then 3 1 Up Up Up Up Up Down Down Down Down Down Down Down Down Down Down Enter
# Ctrl-C ends the program by its signal: the unsaved entry is said all the same.
unsaved_entry_then 4 130 C-c

# ---- a file changed outside is not written over -------------------------------------------
start_again lab.toml
printf '# edited by hand\nspeed = 9\n' >"$E2E_DIR/lab.toml"
e2e_keys Down Down Down Down Down Enter
e2e_wait_for "* type animation speed :"
e2e_keys -l 3
e2e_keys Enter
e2e_wait_for "    = 3"
e2e_wait_format '#{window_bell_flag}' 1
e2e_expect_rows 24 " * lab.toml changed outside Waitline: entries are no longer saved"
[ "$(cat "$E2E_DIR/lab.toml")" = "$(printf '# edited by hand\nspeed = 9')" ] ||
  e2e_fail "the edit made outside was written over: $(cat "$E2E_DIR/lab.toml")"
e2e_keys Down Down Down Down Down Enter
e2e_expect_exit 1
e2e_wait_for "waitline: lab.toml changed outside Waitline: the last entries were not saved"

# ---- a file of two names is refused: a save would part them ----------------------------
ln "$E2E_DIR/lab.toml" "$E2E_DIR/same.toml"
start_refused() {
  e2e_tmux kill-server 2>/dev/null
  rm -f "$E2E_STATUS_FILE"
  e2e_start "$@"
}
start_refused lab.toml
e2e_expect_exit 2
e2e_wait_for "waitline: lab.toml: has 2 names (hard links), and a save would part them"
rm "$E2E_DIR/same.toml"

# ---- without a FILE nothing is written -----------------------------------------------------
rm -f "$E2E_DIR/lab.toml"
before=$(ls -A "$E2E_DIR" | grep -v '^status$' | sort)
start_again
e2e_keys Down Enter
e2e_wait_for "* Enter the # in population :"
e2e_keys -l 4
e2e_keys Enter
e2e_wait_for "    = 4"
e2e_keys Down Down Down Down Down Down Down Down Down Enter
e2e_expect_exit 0
after=$(ls -A "$E2E_DIR" | grep -v '^status$' | grep -v '^stty\.' | sort)
[ "$(printf '%s\n' "$before" | grep -v '^stty\.')" = "$after" ] || e2e_fail "files were written: $after"

echo "PASS: the data-set file of an interactive session"

#!/usr/bin/env bash
# Bells are coalesced: a paste of 100 KB into the population prompt, where every key beyond the
# line's 127 characters (and beyond the 256 keys typed ahead) is refused with the bell, rings at
# most one bell per screen update and none while one is still sounding, about 10 a second. The
# program runs under script(1), which records every byte sent to the terminal.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

PASTE_BYTES=102400
RECORD="$E2E_DIR/typescript"

# The size of the record once it has stopped growing for half a second.
settled_size() {
  local size previous=-1
  while size=$(stat -c %s "$RECORD") && [ "$size" != "$previous" ]; do
    previous=$size
    sleep 0.5
  done
  echo "$size"
}

e2e_start_shell
e2e_keys -l "script -q -f -c '$E2E_BIN' '$RECORD'"
e2e_keys Enter
e2e_wait_for "Highlight actions using the arrow keys"
# script(1) and the program outlive the pane's end: they are ended with the test, however it ends.
script_pid=$(e2e_program_pid)
program_pid=$(pgrep -P "$script_pid")
trap 'kill $program_pid $script_pid 2>/dev/null; e2e_cleanup' EXIT
e2e_keys Down Enter
e2e_wait_for "* Enter the # in population :"
before=$(settled_size)
head -c $PASTE_BYTES /dev/zero | tr '\0' '1' >"$E2E_DIR/paste"
e2e_tmux load-buffer "$E2E_DIR/paste"
start=$EPOCHREALTIME
e2e_tmux paste-buffer -t "$E2E_TARGET"
e2e_wait_for "$(printf '1%.0s' {1..78})"
after=$(settled_size)
elapsed_ms=$(( (${EPOCHREALTIME/./} - ${start/./}) / 1000 ))
bells=$(tail -c +$((before + 1)) "$RECORD" | tr -cd '\007' | wc -c)
sent=$((after - before))
# One bell, then one per 100 ms at most while the paste was taken (the half second of quiet at
# the end included).
allowed=$((1 + elapsed_ms / 100))
[ "$bells" -le "$allowed" ] || e2e_fail "$bells bells for the paste in $elapsed_ms ms (at most $allowed)"
[ "$bells" -ge 1 ] || e2e_fail "no bell for the refused keys"
e2e_keys C-c
e2e_wait_for '$ '
echo "PASS: a paste of $PASTE_BYTES bytes into the population prompt sent $sent bytes to the terminal, $bells of them bells, in $elapsed_ms ms"

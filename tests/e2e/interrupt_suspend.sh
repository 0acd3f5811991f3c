#!/usr/bin/env bash
# Ending and pausing the program from the terminal: Ctrl-C, SIGTERM, SIGHUP, every other signal
# that ends a process, and a fault end it with the terminal given back (the status a shell shows
# for a death by that signal, 128 + its number); Ctrl-Z suspends it to the shell, fg brings the
# screen back as it was, and kill ends it while it is suspended.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

# Starts the program afresh (a new temporary directory) and waits for the title screen.
start_again() {
  e2e_cleanup
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-e2e.XXXXXX")
  E2E_STATUS_FILE="$E2E_DIR/status"
  e2e_start
  e2e_wait_for "Highlight actions using the arrow keys"
}

# Ctrl-C on the title screen.
start_again
e2e_keys C-c
e2e_expect_exit 130

# Signals while the menu waits for a key: SIGTERM, SIGHUP and the others that end a process end
# it, and so does a fault, with the terminal given back all the same (a build with
# AddressSanitizer reports the fault and ends with status 1).
for case in "TERM:143" "HUP:129" "USR1:138" "USR2:140" "ALRM:142" "VTALRM:154" "PROF:155" \
  "XCPU:152" "PIPE:141" "RTMIN:162" "SEGV:139|1"; do
  start_again
  kill -"${case%:*}" "$(e2e_program_pid)"
  e2e_expect_exit "${case#*:}"
done
e2e_cleanup

# Ctrl-Z from an interactive shell, then fg: the highlight moved before is still shown.
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-e2e.XXXXXX")
e2e_start_shell
e2e_keys -l "stty -g >stty.before"
e2e_keys Enter
e2e_keys -l "'$E2E_BIN'"
e2e_keys Enter
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys Down
e2e_wait_attrs 14 "rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_wait_format '#{alternate_on}' 0
e2e_keys -l "fg"
e2e_keys Enter
e2e_wait_format '#{alternate_on}' 1
e2e_wait_for "Highlight actions using the arrow keys"
e2e_wait_attrs 14 "rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"
e2e_expect_rows 1 "████████████████████████████████████████████████████████████████████████████████"
e2e_keys C-c
e2e_wait_format '#{alternate_on}' 0
e2e_keys -l 'echo "status $?"; stty -g >stty.after'
e2e_keys Enter
e2e_wait_for "status 130"
e2e_wait_format '#{alternate_on}' 0
cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" || e2e_fail "terminal modes not restored after suspend and Ctrl-C"

# Ctrl-Z, then the shell's kill (SIGTERM, then SIGCONT): the program ends by SIGTERM, without
# taking the terminal from the background (which would stop it again: the shell's wait of a
# minute runs out), and leaves the modes as they were. A shell around it, which outlives the
# SIGTERM, writes the program's status.
e2e_keys -l "clear; stty -a >stty-a.before; bash -c 'trap : TERM; \"\$0\"; echo \$? >status.kill' '$E2E_BIN'"
e2e_keys Enter
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_wait_format '#{alternate_on}' 0
e2e_keys -l 'clear; t0=$EPOCHREALTIME; kill %1; for i in {1..6000}; do [ -s status.kill ] && break; sleep 0.01; done; t1=$EPOCHREALTIME; stty -a >stty-a.after; echo "ended $(cat status.kill) after $(( (${t1/./} - ${t0/./}) / 1000 )) ms"'
e2e_keys Enter
e2e_wait_for "ended "
ended=$(e2e_screen | grep -o 'ended .*')
[[ $ended =~ ^ended\ 143\ after\ ([0-9]+)\ ms$ ]] || e2e_fail "after kill %1: $ended"
cmp -s "$E2E_DIR/stty-a.before" "$E2E_DIR/stty-a.after" ||
  e2e_fail "stty -a changed: $(diff "$E2E_DIR/stty-a.before" "$E2E_DIR/stty-a.after")"
echo "PASS: Ctrl-C, SIGTERM, SIGHUP, other ending signals, a fault, Ctrl-Z and fg, kill %1"

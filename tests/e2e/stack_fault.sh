#!/usr/bin/env bash
# A fault where the stack is gone (what a stack overflow leaves) still gives the terminal back:
# the fault handler runs on a stack of its own. The debugger points the program's stack pointer
# at an unmapped page while the menu waits, and the next key makes it fault there.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"

command -v gdb >/dev/null || { echo "FAIL: gdb is missing (sudo apt-get install gdb)" >&2; exit 1; }
e2e_start
e2e_wait_for "Highlight actions using the arrow keys"
gdb -p "$(e2e_program_pid)" -batch -ex 'set $sp = 0x1000' -ex detach >"$E2E_DIR/gdb.log" 2>&1 ||
  e2e_fail "gdb could not attach: $(cat "$E2E_DIR/gdb.log")"
e2e_keys Down
# A build with AddressSanitizer reports the fault and ends with status 1.
e2e_expect_exit "139|1"
echo "PASS: a fault without a usable stack restores the terminal"

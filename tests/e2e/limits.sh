#!/usr/bin/env bash
# Resource limits of the shell: beyond the file size limit a print fails as any failed print does
# (the bell, and nothing else changes: the printer file keeps its size and the program goes on),
# and without a free file descriptor for its wake-up pipe the program refuses to start with one
# line and status 1, leaving the terminal alone.
E2E_BIN=$1
. "$(dirname "$0")/lib.bash"
PROGRAM=$E2E_BIN

# The program under a limit set just before it starts.
run_limited() {
  printf '#!/usr/bin/env bash\nulimit %s\nexec %q\n' "$1" "$PROGRAM" >"$E2E_DIR/limited"
  chmod +x "$E2E_DIR/limited"
  E2E_BIN="$E2E_DIR/limited"
  e2e_start
}

# A printer file of 300 KB under a limit of 200 KB: F12 cannot append to it.
head -c 300000 /dev/zero | tr '\0' 'x' >"$E2E_DIR/waitline-print.txt"
run_limited "-f 200"
e2e_wait_for "Highlight actions using the arrow keys"
e2e_keys F12
e2e_keys Down
e2e_wait_attrs 14 "rrrrrrrrrrrrrrrrrrr$(printf '.%.0s' {1..61})"
[ "$(stat -c %s "$E2E_DIR/waitline-print.txt")" = 300000 ] || e2e_fail "the printer file changed size"
e2e_keys C-c
e2e_expect_exit 130

# Four descriptors: 0 to 2 and one that the loader and the locale need for a moment.
e2e_cleanup
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-e2e.XXXXXX")
E2E_STATUS_FILE="$E2E_DIR/status"
run_limited "-n 4"
e2e_expect_exit 1
e2e_wait_for "waitline: cannot make its wake-up pipe: Too many open files"
[ "$(e2e_screen | grep -c waitline:)" = 1 ] || e2e_fail "more than one line of complaint"
echo "PASS: a print beyond the file size limit, no descriptor for the wake-up pipe"

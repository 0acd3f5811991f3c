#!/usr/bin/env bash
# The forms without a terminal and the signals around them: a file size limit makes a write
# that fails (status 2, the temporary file removed), not an end by SIGXFSZ; a signal ignored
# when the program starts stays ignored; the progress line is erased on a hang-up and before a
# stop, and drawn again when the run goes on.
set -u
BIN=$1
DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-signals.XXXXXX")
SOCKET="waitline-signals-$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A limit of 0 blocks: every form that writes a file says it cannot, with status 2, and leaves
# no temporary file behind. (Its standard error goes through a pipe, which the limit spares.)
under_limit() {
  (ulimit -f 0; "$BIN" "$@" 2>&1 >"$OUTPUT"; echo "status $?") | cat >err
}
while IFS='|' read -r name arguments message; do
  # shellcheck disable=SC2086
  OUTPUT=/dev/null under_limit $arguments
  grep -qx 'status 2' err || fail "$name under a file size limit: $(tail -1 err), expected status 2"
  grep -qxF -- "$message" err || fail "$name under a file size limit: stderr is '$(cat err)'"
  leftovers=$(find . -name '.waitline-*')
  [ -z "$leftovers" ] || fail "$name leaves a temporary file: $leftovers"
done <<'CASES'
--solve --svg|--solve --lambda 0.5:0.9:0.1 --mu 1 --svg big.svg|waitline: big.svg: cannot be written: File too large
--steady --svg|--steady --model 1 --lambda 1 --mu 2 --customers 100 --seed 1 --svg big.svg|waitline: big.svg: cannot be written: File too large
--generate|--generate set.toml --model 1 --population 5 --arrival-rate 6 --service-rate 7 --seed 1|waitline: set.toml: cannot be written: File too large
CASES
OUTPUT=out under_limit --solve --lambda 1 --mu 2
grep -qx 'status 2' err || fail "--solve to a file under a limit: $(tail -1 err), expected status 2"
grep -qxF "waitline: standard output: File too large" err || fail "--solve to a file under a limit: stderr is '$(cat err)'"

if ! command -v tmux >/dev/null; then
  [ $failures -eq 0 ] || exit 1
  echo "PASS: forms under a file size limit (tmux is missing: no signals sent)"
  exit 0
fi

LONG="--steady --model 1 --lambda 0.9 --mu 1 --customers 100000000000 --replications 2 --threads 1 --seed 1"
printf 'echo $$ >pid\nexec %s %s >out\n' "'$BIN'" "$LONG" >inner.sh
printf 'sh inner.sh\necho "status $?" >status\n' >outer.sh
pane() { tmux -L "$SOCKET" capture-pane -p -t run; }
# Waits for the pane to show (with -v: no longer to show) the pattern; only a hang takes 120 s.
wait_for_pane() {
  local want=0
  [ "$1" = -v ] && { want=1; shift; }
  for _ in $(seq 1200); do
    tmux -L "$SOCKET" has-session -t run 2>/dev/null || { echo "the pane is gone" >&2; return 1; }
    pane | grep -q -- "$1"
    [ $? = $want ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_status() {
  for _ in $(seq 1200); do [ -s status ] && return 0; sleep 0.1; done
  return 1
}
stopped() { case $(ps -o stat= -p "$(cat pid)" 2>/dev/null) in T*) return 0 ;; esac; return 1; }
wait_stopped() {
  for _ in $(seq 1200); do stopped && return 0; sleep 0.1; done
  return 1
}
# Runs a long run from an interactive shell (with job control, as a user's), after `prelude`;
# the program's id in pid, its status in status.
RUNS=0
start_run() {
  rm -f pid status
  tmux -L "$SOCKET" kill-server 2>/dev/null
  RUNS=$((RUNS + 1))
  SOCKET="waitline-signals-$$-$RUNS"
  tmux -L "$SOCKET" -f /dev/null new-session -d -s run -x 80 -y 25 \
    "env LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i; sleep 600" ||
    { fail "$2: tmux does not start"; return 1; }
  wait_for_pane '^\$' || fail "$2: the shell does not start"
  tmux -L "$SOCKET" send-keys -t run -l "$1; sh outer.sh"
  tmux -L "$SOCKET" send-keys -t run Enter
  wait_for_pane 'waitline: .*%, about' || { fail "$2: no progress line"; return 1; }
}

# Started with SIGINT ignored: Ctrl-C leaves the run going with its line; SIGTERM ends it.
start_run "trap '' INT" "SIGINT ignored" || exit 1
tmux -L "$SOCKET" send-keys -t run C-c
sleep 1
[ -s status ] && fail "Ctrl-C ended a run started with SIGINT ignored: $(cat status)"
kill -TERM "$(cat pid)"
wait_for_status || fail "SIGTERM does not end the run"
grep -qx 'status 143' status || fail "SIGTERM: $(cat status), expected status 143"
wait_for_pane -v '%, about' || fail "SIGTERM leaves the progress line"

# A hang-up erases the line and ends the run as SIGHUP does.
start_run ":" "SIGHUP" || exit 1
kill -HUP "$(cat pid)"
wait_for_status || fail "SIGHUP does not end the run"
grep -qx 'status 129' status || fail "SIGHUP: $(cat status), expected status 129"
pane | grep -q '%, about' && fail "SIGHUP leaves the progress line: $(pane)"

# SIGTSTP erases the line and stops the run; SIGCONT draws the line again and the run goes on,
# and stops again at the next SIGTSTP.
start_run ":" "SIGTSTP" || exit 1
kill -TSTP "$(cat pid)"
wait_stopped || fail "SIGTSTP does not stop the run"
pane | grep -q '%, about' && fail "SIGTSTP leaves the progress line: $(pane)"
kill -CONT "$(cat pid)"
wait_for_pane '%, about' || fail "SIGCONT does not draw the progress line again"
sleep 0.2
stopped && fail "the run does not go on after SIGCONT"
kill -TSTP "$(cat pid)"
wait_stopped || fail "a second SIGTSTP does not stop the run"
kill -CONT "$(cat pid)"
kill -TERM "$(cat pid)"
wait_for_status || fail "SIGTERM does not end the run"

[ $failures -eq 0 ] || exit 1
echo "PASS: forms under a file size limit and signals"

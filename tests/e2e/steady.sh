#!/usr/bin/env bash
# Long runs from a shell: the table and the CSV (read by Python's csv module), the drawn seed
# on standard error only, the same output whatever the threads, refusals with status 2, and the
# progress on standard error only when it is a terminal, erased at the end.
set -u
BIN=$1
DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-steady.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$BIN" --steady --model 1 --lambda 0.9 --mu 1 --customers 20000 >out 2>err
status=$?
[ "$status" = 0 ] || fail "M/M/1: status $status"
grep -qx 'waitline: seed [0-9]*' err && [ "$(wc -l <err)" = 1 ] || fail "the drawn seed is not one line on stderr"
seed=$(sed -n 's/^waitline: seed //p' err)
grep -q "$seed" out && fail "the seed is on stdout"
grep -qE '^Wq +[0-9.]+ ± [0-9.]+   9$' out || fail "M/M/1: no Wq row with the steady state 9"

"$BIN" --steady --model 1 --lambda 0.9 --mu 1 --customers 20000 --seed "$seed" --threads 1 >again 2>err
cmp -s out again || fail "the drawn seed does not make the run again on one thread"
[ -s err ] && fail "a given seed is said on stderr"

"$BIN" --steady --model 2 --lambda 1 --mu 1.5 --mu-2 2 --customers 20000 --seed 7 --csv --threads 4 >csv 2>err
"$BIN" --steady --model 2 --lambda 1 --mu 1.5 --mu-2 2 --customers 20000 --seed 7 --csv --threads 1 >csv1 2>>err
cmp -s csv csv1 || fail "--threads 4 and --threads 1 differ"
python3 - csv <<'PY' || fail "the tandem's CSV is not as expected"
import csv, sys
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["measure", "simulated", "half_width", "steady_state", "formula"], rows[0]
names = [r[0] for r in rows[1:]]
assert names == "Ls1 Lq1 Ws1 Wq1 rho1 Ls2 Lq2 Ws2 Wq2 rho2 Ls Ws P0".split(), names
# a reader that takes the first four columns by position keeps working
for name, simulated, half, steady, formula in rows[1:]:
    assert formula == "tandem", formula
    assert len(simulated.replace("-", "").replace(".", "").split("e")[0]) >= 12 or float(simulated) == 0, simulated
    assert abs(float(simulated) - float(steady)) < 6 * float(half) + 1e-9, (name, simulated, half, steady)
PY

"$BIN" --steady --model 3 --servers 2 --lambda 2.5 --mu 1 --customers 20000 --seed 1 >out 2>err
status=$?
[ "$status" = 0 ] || fail "unstable: status $status"
grep -qxF 'no steady state: lambda 2.5 is not below servers * mu = 2' out || fail "unstable: no 'no steady state' line"

# name | arguments after --steady | message
BAD=(
  "a rate of 0|--model 1 --lambda 0 --mu 1|waitline: --lambda must be a number from 0.000001 to 1000000"
  "a rate whose times cannot be held|--model 3 --servers 5 --lambda 1e-310 --mu 1|waitline: --lambda must be a number from 0.000001 to 1000000"
  "model 4|--model 4 --lambda 1 --mu 2|waitline: --model must be a whole number from 1 to 3"
  "one replication|--model 1 --lambda 1 --mu 2 --replications 1|waitline: --replications must be a whole number from 2"
  "servers with model 1|--model 1 --lambda 1 --mu 2 --servers 3|waitline: --servers goes with --model 3"
)
for c in "${BAD[@]}"; do
  IFS='|' read -r name arguments message <<<"$c"
  # shellcheck disable=SC2086
  "$BIN" --steady $arguments >out 2>err
  status=$?
  [ "$status" = 2 ] || fail "$name: status $status"
  [ -s out ] && fail "$name: stdout not empty"
  { grep -qF -- "$message" err && [ "$(wc -l <err)" = 1 ]; } || fail "$name: stderr is not the one line '$message...'"
done

# A run of over a second: no progress when stderr is a file; a bar, then erased, on a terminal.
# The run on the terminal is made long enough for this machine, as the first run measures it:
# some 5 s of work, so that the bar (shown after a second) shows however fast the machine is.
RUN="--steady --model 1 --lambda 0.9 --mu 1 --replications 2 --threads 1 --seed 3"
CUSTOMERS=15000000
started=$EPOCHREALTIME
# shellcheck disable=SC2086
"$BIN" $RUN --customers $CUSTOMERS >out 2>err
took_us=$((${EPOCHREALTIME/./} - ${started/./} + 1))
[ -s err ] && fail "progress written to stderr that is not a terminal"
if command -v script >/dev/null; then
  times=$(((5000000 + took_us - 1) / took_us))
  script -qec "'$BIN' $RUN --customers $((CUSTOMERS * times)) >out" /dev/null </dev/null >terminal
  grep -q 'waitline: \[#*\.*\] *[0-9]* %, about' terminal || fail "no progress on a terminal"
  tail -c 2 terminal | od -c | grep -q '\\r' || fail "the progress line is not erased at the end"
  grep -q '^Wq ' out || fail "the run with progress wrote no table"
fi

# On a terminal of 60 columns the progress stays one line within the width; the drawn seed shows
# before the run ends; Ctrl-C erases the bar and ends the run as SIGINT does (status 130).
if command -v tmux >/dev/null; then
  SOCKET="waitline-steady-$$"
  printf 'trap : INT\n%s --steady --model 1 --lambda 0.9 --mu 1 --customers 100000000000 --replications 2 --threads 1 >out\necho "status $?" >status\nexec sleep 60\n' "'$BIN'" >run.sh
  tmux -L "$SOCKET" -f /dev/null new-session -d -s steady -x 60 -y 25 "env LC_ALL=C.UTF-8 sh run.sh"
  pane() { tmux -L "$SOCKET" capture-pane -p -t steady; }
  for _ in $(seq 1200); do pane | grep -q 'waitline: .*%, about' && break; sleep 0.1; done
  sleep 0.5
  pane >narrow
  [ "$(grep -c 'waitline: ' narrow)" = 2 ] || fail "a narrow terminal does not show the seed and one progress line: $(cat narrow)"
  grep -q '^waitline: seed [0-9]*$' narrow || fail "the drawn seed does not show while the run goes on"
  awk '/waitline: \[/ && length($0) > 57 { bad = 1 } END { exit !bad }' narrow && fail "the progress line is wider than 57 columns (room for an echoed ^C)"
  tmux -L "$SOCKET" send-keys -t steady C-c
  for _ in $(seq 1200); do [ -s status ] && break; sleep 0.1; done
  pane >stopped
  grep -qx 'status 130' status || fail "Ctrl-C during a run: $(cat status 2>/dev/null), expected status 130"
  grep -q '%, about' stopped && fail "Ctrl-C leaves the progress line on the screen"
  grep -q '^waitline: seed [0-9]*$' stopped || fail "an interrupted run does not show its seed"
  tmux -L "$SOCKET" kill-server 2>/dev/null
fi

[ $failures -eq 0 ] || exit 1
echo "PASS: long runs"

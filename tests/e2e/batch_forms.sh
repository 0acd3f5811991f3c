#!/usr/bin/env bash
# The forms without a terminal, from a shell as a user runs them: --generate (refusals, the
# seed, --force), --report and --timetable (read by Python's csv module), bad data-set files
# refused with FILE:LINE:COLUMN (control characters of the name escaped), status 2 and the file
# untouched, a byte-order mark skipped, a link followed and a FIFO or pipe read by the forms
# that only read, one wording of the size cap, and a refused run (status 1).
set -u
BIN=$1
DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-batch.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the program; keeps status, stdout and stderr.
run() { "$BIN" "$@" </dev/null >out 2>err; status=$?; }
expect() {  # name, status, text stderr must hold ('' for empty stderr)
  local problem=""
  [ "$status" = "$2" ] || problem+=" status $status, expected $2;"
  if [ -n "$3" ]; then grep -qF -- "$3" err || problem+=" stderr lacks '$3';"; else [ -s err ] && problem+=" stderr not empty;"; fi
  if [ "$2" != 0 ] && [ -s out ]; then problem+=" stdout not empty;"; fi
  if [ -n "$problem" ]; then
    fail "$1:$problem"
    sed 's/^/    stderr: /' err >&2
  fi
}

# ---- --generate ----------------------------------------------------------------------------
run --generate lab.toml --model 2 --population 30 --arrival-rate 6 --service-rate 7 --seed 42
expect "generate" 0 "waitline: generated with --model 2 --population 30"
grep -q '^# generated with --model 2 --population 30 --arrival-rate 6 --service-rate 7 --service-rate-2 7 --seed 42; realised lambda [0-9.]*, mu [0-9.]* and [0-9.]*, rho [0-9.]* and [0-9.]*$' lab.toml ||
  fail "the generated file names its request and the realised utilisation"
[ "$(cat err)" = "waitline: $(sed -n '2s/^# //p' lab.toml)" ] || fail "stderr does not say the file's comment"
cp lab.toml lab.before
run --generate lab.toml --model 1 --population 3 --arrival-rate 6 --service-rate 7
expect "an existing file without --force" 2 "lab.toml: exists already: give --force to write over it"
cmp -s lab.toml lab.before || fail "the existing file was changed"
run --generate again.toml --model 2 --population 30 --arrival-rate 6 --service-rate 7 --seed 42 --force
cmp -s again.toml lab.toml || fail "the same seed gave another file"

run --generate drawn.toml --model 3 --population 10 --arrival-rate 6 --service-rate 4 --service-rate-2 5
expect "a seed drawn at random" 0 "(the seed was drawn at random)"
seed=$(sed -n 's/.*--seed \([0-9]*\) (the seed was drawn at random);.*/\1/p' drawn.toml)
[ -n "$seed" ] || fail "the drawn seed is not in the file"
run --generate redrawn.toml --model 3 --population 10 --arrival-rate 6 --service-rate 4 --service-rate-2 5 --seed "$seed"
[ "$(sed 1,2d redrawn.toml)" = "$(sed 1,2d drawn.toml)" ] || fail "the drawn seed does not make the file again"

# name | arguments after --generate x.toml | text of the message
BAD_GENERATE=(
  "model 4|--model 4 --population 3 --arrival-rate 6 --service-rate 7|--model must be a whole number from 1 to 3, not \"4\""
  "population 0|--model 1 --population 0 --arrival-rate 6 --service-rate 7|--population must be a whole number from 1 to 30"
  "a rate of 0|--model 1 --population 3 --arrival-rate 0 --service-rate 7|--arrival-rate must be a number above 0"
  "a rate with a comma|--model 1 --population 3 --arrival-rate 6 --service-rate 7,5|--service-rate must be a number above 0"
  "a negative second rate|--model 2 --population 3 --arrival-rate 6 --service-rate 7 --service-rate-2 -1|--service-rate-2 must be a number above 0"
  "a seed that is no number|--model 1 --population 3 --arrival-rate 6 --service-rate 7 --seed x|--seed must be a whole number"
  "no rate|--model 1 --population 3 --arrival-rate 6|--generate needs --service-rate"
  "times past 32767|--model 1 --population 30 --arrival-rate 0.05 --service-rate 7 --seed 5|times would pass 32767 with a population of 30 (seed 5): the largest population that fits is "
)
for c in "${BAD_GENERATE[@]}"; do
  IFS='|' read -r name arguments message <<<"$c"
  # shellcheck disable=SC2086
  run --generate x.toml $arguments
  expect "generate: $name" 2 "$message"
  [ ! -e x.toml ] || { fail "generate: $name: a file was written"; rm -f x.toml; }
done
fits=$(sed -n 's/.*the largest population that fits is \([0-9]*\)$/\1/p' err)
run --generate x.toml --model 1 --population "$fits" --arrival-rate 0.05 --service-rate 7 --seed 5
expect "generate the largest population that fits" 0 "generated with"
run --report x.toml
expect "report of the largest population that fits" 0 ""

# --within: seeds from the given one upwards until the realised rho is within D at both stations.
run --generate near.toml --model 2 --population 30 --arrival-rate 6 --service-rate 7 --seed 42 --within 0.03
expect "generate --within" 0 "--within 0.03"
python3 - near.toml <<'EOF' || fail "generate --within: the realised rho is not within 0.03 of 6/7"
import sys, tomllib
with open(sys.argv[1], "rb") as f:
    d = tomllib.load(f)
p = d["population"]
lam = 60 * p / d["arrivals"][-1]
for series in ("service1", "service2"):
    assert abs(lam / (60 * p / sum(d[series])) - 6 / 7) <= 0.03, series
EOF
run --generate none.toml --model 1 --population 30 --arrival-rate 6 --service-rate 7.0123456789 --seed 1 --within 0.000000001
expect "generate --within: no seed fits" 1 "none of the 10000 seeds from 1 gives a utilisation within"
[ ! -e none.toml ] || fail "generate --within: a file was written though no seed fits"
run --generate x.toml --model 1 --population 3 --arrival-rate 6 --service-rate 7 --within 1
expect "generate --within 1" 2 "--within must be a number above 0 and below 1"
run --generate tiny.toml --model 1 --population 30 --arrival-rate 1e-300 --service-rate 7 --seed 1
expect "generate with times past any clock" 2 "times would pass 32767 with a population of 30 (seed 1): no population fits (populations run from 1 to 30)"
[ ! -e tiny.toml ] || fail "generate with times past any clock: a file was written"

# ---- --solve ----------------------------------------------------------------------------------
run --solve --lambda 0.5:2.9:0.1 --mu 1.5 --servers 2 --csv
expect "solve a range as CSV" 0 ""
python3 - out <<'EOF' || fail "solve: the CSV is not read back by Python's csv module as expected"
import csv, sys
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))
assert rows[0] == "lambda,mu,servers,capacity,rho,P0,Pw,Lq,Ls,Wq,Ws,Pb,Pwait_over_t,total_cost,cheapest,formula".split(","), rows[0]
assert len(rows) == 26, len(rows)
assert abs(float(rows[-1][0]) - 2.9) < 1e-12 and rows[-1][2] == "2"
assert abs(float(rows[16][8]) - 2.4) < 1e-12  # lambda 2: Ls 2.4
EOF
run --solve --lambda 10 --mu 1 --server-cost 1 --waiting-cost 5
expect "solve the cheapest servers" 0 ""
grep -q '^10.0000  1.0000       15 .* \*$' out || fail "solve: 15 servers are not marked the cheapest"
run --solve --Wq 5 --Ws 4 --servers 2
expect "solve a pair that no queue has" 2 "waitline: --Wq 5 with --Ws 4: no M/M/s queue has them"

# ---- --report and --timetable --------------------------------------------------------------
run --report lab.toml
expect "report" 0 ""
[ "$(tr -cd '\f' <out | wc -c)" -ge 5 ] || fail "report: fewer screens than the transaction report, four tests and the postsimulation report"
grep -q "Postsimulation Report" out || fail "report: no Postsimulation Report"
grep -q ' $' out && fail "report: trailing blanks"
run --report --ascii lab.toml
expect "report --ascii" 0 ""
LC_ALL=C grep -q '[^ -~]' <(tr -d '\f' <out) && fail "report --ascii: not plain ASCII"

run --timetable lab.toml
expect "timetable" 0 ""
python3 - out <<'EOF' || fail "timetable: not read back by Python's csv module as expected"
import csv, sys
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["customer", "arrival", "station", "begin", "end", "wait"], rows[0]
assert len(rows) == 1 + 2 * 30, len(rows)
for customer, arrival, station, begin, end, wait in rows[1:]:
    assert station in ("1", "2")
    assert int(wait) == int(begin) - int(arrival) >= 0
    assert int(end) >= int(begin)
EOF

# ---- "-" as FILE: the data set from standard input (or, for --generate, to standard output) --
"$BIN" --report lab.toml >expected 2>/dev/null
"$BIN" --report - <lab.toml >out 2>err; status=$?
expect "report of standard input" 0 ""
cmp -s out expected || fail "report of standard input differs from the report of the file"
"$BIN" --timetable lab.toml >expected 2>/dev/null
"$BIN" --timetable - <lab.toml >out 2>err; status=$?
expect "timetable of standard input" 0 ""
cmp -s out expected || fail "timetable of standard input differs from the timetable of the file"
printf 'model = 2\npopulation = = 3\n' | "$BIN" --timetable - >out 2>err; status=$?
expect "a bad data set on standard input" 2 "waitline: standard input:2:14: "
printf 'population = 0\n' | "$BIN" --report - >out 2>err; status=$?
expect "a refused run of standard input" 1 "waitline: standard input: Population is 0"
run --generate - --model 2 --population 30 --arrival-rate 6 --service-rate 7 --seed 42
expect "generate to standard output" 0 "generated with"
cmp -s out lab.toml || fail "generate to standard output differs from the generated file"
[ ! -e ./- ] || fail "a file named - was made"

# ---- the forms that only read: a link followed, a FIFO and a pipe read -------------------
# As the file itself: a link to it, a process substitution (a pipe as /dev/fd/N), /dev/stdin
# and a FIFO by name that a writer fills; the size cap holds for a pipe as for a file.
ln -s lab.toml lab-link.toml
mkfifo lab.fifo
for form in --report --timetable --figures --fit --chart; do
  "$BIN" $form lab.toml >expected 2>/dev/null
  for way in link "process substitution" /dev/stdin FIFO; do
    case $way in
      link) "$BIN" $form lab-link.toml >out 2>err </dev/null; status=$? ;;
      "process substitution") "$BIN" $form <(cat lab.toml) >out 2>err </dev/null; status=$? ;;
      /dev/stdin) "$BIN" $form /dev/stdin <lab.toml >out 2>err; status=$? ;;
      FIFO) cat lab.toml >lab.fifo & "$BIN" $form lab.fifo >out 2>err </dev/null; status=$?; wait ;;
    esac
    expect "$form through a $way" 0 ""
    cmp -s out expected || fail "$form through a $way differs from $form of the file"
  done
done
head -c 1048577 /dev/zero | tr '\0' '#' >large.toml
run --report large.toml
expect "a file past the size cap" 2 "waitline: large.toml: is too large to be a data set (1048576 bytes at most)"
"$BIN" --report - <large.toml >out 2>err; status=$?
expect "standard input past the size cap" 2 "waitline: standard input: is too large to be a data set (1048576 bytes at most)"
"$BIN" --report /dev/zero >out 2>err </dev/null; status=$?
expect "a device past the size cap" 2 "waitline: /dev/zero: is too large to be a data set (1048576 bytes at most)"
rm lab-link.toml lab.fifo large.toml

# ---- output that is lost: a full disk, a closed standard output -------------------------------
# name | arguments
LOST=(
  "help|--help"
  "version|--version"
  "report|--report lab.toml"
  "timetable|--timetable lab.toml"
  "generate to standard output|--generate - --model 1 --population 3 --arrival-rate 6 --service-rate 7 --seed 1"
)
for c in "${LOST[@]}"; do
  IFS='|' read -r name arguments <<<"$c"
  : >out
  # shellcheck disable=SC2086
  "$BIN" $arguments </dev/null >/dev/full 2>err; status=$?
  expect "$name to a full disk" 2 "waitline: standard output: No space left on device"
  [ "$(wc -l <err)" = 1 ] || fail "$name to a full disk: more than the one line of the failure: $(cat err)"
  # shellcheck disable=SC2086
  "$BIN" $arguments </dev/null >&- 2>err; status=$?
  expect "$name to a closed standard output" 2 "waitline: standard output: Bad file descriptor"
done

# ---- bad data-set files: FILE:LINE:COLUMN, status 2, the file untouched --------------------
printf 'model = 2\npopulation = = 3\n' >syntax.toml
printf 'model = "two"\n' >type.toml
printf 'population = 31\n' >range.toml
printf 'population = 3\narrivals = [10, 20]\n' >few.toml
printf 'population = 1\narrivals = [10]\nservice1 = [1, 2]\n' >many.toml
printf 'model = 1\nmodle = 2\n' >unknown.toml
: >empty.toml
printf 'customer,arrival,service\n1,10,3\n' >lab.csv
printf '# f\351vrier\nmodel = 1\n' >latin1.toml
printf 'model = 4\n' >"$(printf 'esc\033[2J\302\233.toml')"
mkdir folder.toml
mkfifo fifo.toml
ln -s lab.toml link.toml
# file | message
BAD_FILES=(
  "syntax.toml|syntax.toml:2:14: "
  "type.toml|type.toml:1:9: model must be a whole number, not a string"
  "range.toml|range.toml:1:14: population must be 0 to 30, not 31"
  "few.toml|few.toml:2:12: arrivals holds 2 values, but the population of 3 needs exactly 3 (too few)"
  "many.toml|many.toml:3:12: service1 holds 2 values, but the population of 1 needs exactly 1 (too many)"
  "unknown.toml|unknown.toml:2:1: unknown key \"modle\""
  "empty.toml|empty.toml:1:1: no data set in the file (it is empty)"
  "lab.csv|lab.csv:1:9: this is not a Waitline data set (a CSV file?)"
  "latin1.toml|latin1.toml:1:4: this is not UTF-8 text (a Latin-1 or Windows file? save it as UTF-8)"
  "$(printf 'esc\033[2J\302\233.toml')|esc\\x1B[2J\\u009B.toml:1:9: model must be 1, 2 or 3, not 4"
  "folder.toml|folder.toml: is a folder, not a data-set file"
  "fifo.toml|fifo.toml: is not a regular file (a FIFO or a device)"
  "link.toml|link.toml: is a symbolic link, not a regular file"
  "missing.toml|missing.toml: no such file"
)
for c in "${BAD_FILES[@]}"; do
  IFS='|' read -r file message <<<"$c"
  fingerprint() { if [ -f "$1" ] && [ ! -L "$1" ]; then md5sum <"$1"; else stat -c '%F' "$1" 2>/dev/null; fi; }
  before=$(fingerprint "$file")
  for form in --report --timetable ""; do
    [ "$form" = "" ] && [ "$file" = missing.toml ] && continue  # the interactive form makes it
    # A form that only reads follows a link and reads a FIFO (below); the interactive form,
    # which replaces its file, takes a regular file only.
    [ "$form" != "" ] && { [ "$file" = fifo.toml ] || [ "$file" = link.toml ]; } && continue
    # shellcheck disable=SC2086
    run $form "$file"
    expect "${form:-interactive} $file" 2 "waitline: $message"
  done
  [ "$(fingerprint "$file")" = "$before" ] || fail "$file was changed"
done

# A new line in a file name is escaped: one message, one line.
run --report "$(printf 'e\nnl.toml')"
expect "a new line in a file name" 2 'waitline: e\x0Anl.toml: no such file'
[ "$(wc -l <err)" = 1 ] || fail "a new line in a file name split the message: $(cat err)"

# A leading byte-order mark is skipped.
printf '\357\273\277model = 1\npopulation = 1\narrivals = [5]\nservice1 = [3]\n' >bom.toml
run --timetable bom.toml
expect "a byte-order mark" 0 ""

# ---- a refused run: the refusal's message, status 1 ----------------------------------------
printf 'model = 1\npopulation = 2\narrivals = [5, 9]\nservice1 = [0, 3]\n' >zero.toml
run --report zero.toml
expect "zero durations" 1 "waitline: zero.toml: Caution - 1 service durations supplied equal zero."
printf 'population = 0\n' >nobody.toml
run --timetable nobody.toml
expect "population 0" 1 "waitline: nobody.toml: Population is 0: enter a population of 1 to 30."
printf 'model = 3\npopulation = 1\narrivals = [32767]\nservice1 = [1]\nservice2 = [1]\n' >late.toml
run --timetable late.toml
expect "times past 32767" 1 "a begin or end time would pass 32767"
printf 'population = 5\narrivals = [2, 4, 6, 8, 2]\n' >back.toml
run --report back.toml
expect "arrivals that decrease" 1 \
  "waitline: back.toml: arrival time of customer 5 (2) is before the one before it (8)"
printf 'model = 1\npopulation = 2\narrivals = [1, 2]\nservice1 = [4, -3]\n' >negative.toml
run --timetable negative.toml
expect "a negative duration" 1 \
  "waitline: negative.toml: service time of customer 2 at station 1 is negative (-3)"

[ $failures -eq 0 ] || exit 1
echo "PASS: --generate, --report, --timetable and bad data-set files"

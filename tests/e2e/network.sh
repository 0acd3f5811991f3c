#!/usr/bin/env bash
# --solve --network and --steady --network from a shell: the drawing of the examples and of a
# network of 100 stations parses as SVG with its title first, a box for every station whose
# text holds its full name, no file name, and renders with rsvg-convert; a station without a
# steady state is said and its figures left empty; the CSV headers; a bad file is one line in
# the FILE:LINE:COLUMN form with status 2, and nothing on standard output.
set -u
BIN=$1
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-network.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cp "$SOURCE"/docs/clinic.toml "$SOURCE"/docs/terminals.toml .
# 100 stations, names of 32 characters: an open ring with feedback and a closed one.
python3 - <<'PY'
for kind in ("open", "closed"):
    with open("hundred_%s.toml" % kind, "w") as f:
        if kind == "closed":
            f.write("population = 500\n")
        for i in range(100):
            name = ("station-%03d-" % i).ljust(32, "x")
            f.write('[[station]]\nname = "%s"\nservers = %d\nmu = %g\n' % (name, 1 + i % 3, 2 + i % 5))
            nxt = ("station-%03d-" % ((i + 1) % 100)).ljust(32, "x")
            back = ("station-%03d-" % ((i * 7) % 100)).ljust(32, "x")
            if kind == "open":
                if i % 10 == 0:
                    f.write("arrivals = 0.1\n")
                f.write('to = { "%s" = 0.6, "%s" = 0.2 }\n' % (nxt, back))
            else:
                f.write('to = { "%s" = 0.7, "%s" = 0.3 }\n' % (nxt, back))
PY

for net in clinic terminals hundred_open hundred_closed; do
  "$BIN" --solve --network $net.toml --svg $net.svg >$net.txt || fail "$net: --solve --network --svg"
  grep -q "^formula: \(Jackson\|MVA\)$" $net.txt || fail "$net: the text names no formula"
  python3 - $net.toml $net.svg <<'PY' || fail "$net: the drawing"
import re, sys
import xml.etree.ElementTree as ET
SVG = "{http://www.w3.org/2000/svg}"
names = re.findall(r'^name = "([^"]+)"', open(sys.argv[1]).read(), re.M)
text = open(sys.argv[2]).read()
root = ET.fromstring(text.encode())
assert root[0].tag == SVG + "title", "the title is not the first child"
boxes = [g for g in root.iter(SVG + "g") if g.find(SVG + "rect") is not None]
box_text = ["".join(g.find(SVG + "text").itertext()) for g in boxes]
for name in names:
    assert any(name in t for t in box_text), "no box holds " + name
assert len(boxes) == len(names), (len(boxes), len(names))
assert sys.argv[1] not in text, "the file's name is in it"
PY
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert $net.svg -o $net.png && [ -s $net.png ] || fail "$net: the drawing does not render"
  fi
done

# Four times the clinic's arrivals: the doctor has no steady state; status 0.
sed 's/^arrivals = 2.0/arrivals = 8.0/' clinic.toml >busy.toml
"$BIN" --solve --network busy.toml >busy.txt || fail "busy: --solve --network"
grep -qx "no steady state: station doctor has rho 2.55319" busy.txt || fail "busy: no line of the unstable station"
"$BIN" --solve --network busy.toml --csv >busy.csv || fail "busy: --csv"
head -1 busy.csv | grep -qx "station,measure,value,formula" || fail "busy: the CSV's header"
grep -qx "doctor,Ls,,Jackson" busy.csv || fail "busy: the doctor's Ls is not empty"
grep -qx "network,L,,Jackson" busy.csv || fail "busy: the network's L is not empty"
"$BIN" --steady --network busy.toml --customers 2000 --replications 2 --seed 1 >busy-run.txt ||
  fail "busy: --steady --network"
grep -qx "no steady state: station doctor has rho 2.55319" busy-run.txt || fail "busy: the run does not say it"
"$BIN" --steady --network terminals.toml --customers 2000 --replications 3 --seed 1 --csv >run.csv ||
  fail "terminals: --steady --network --csv"
head -1 run.csv | grep -qx "station,measure,simulated,half_width,steady_state,formula" ||
  fail "terminals: the CSV's header"
[ "$(grep -c ',MVA$' run.csv)" = 22 ] || fail "terminals: not 22 rows of MVA"

# A triage of fixed service times: its own figures have nothing solved beside them, the
# doctor's lambda (the traffic equations) has, his waits (no product form) have not.
sed 's/^mu = 4.0$/mu = 4.0\nservice = "deterministic"/' clinic.toml >fixed.toml
"$BIN" --steady --network fixed.toml --customers 2000 --replications 2 --seed 1 --csv >fixed.csv ||
  fail "fixed: --steady --network --csv"
[ "$(grep -c '^triage,[a-zA-Z0-9]*,[^,]*,[^,]*,,Jackson$' fixed.csv)" = 9 ] ||
  fail "fixed: the triage's figures are not all left empty"
grep -q '^doctor,lambda,[^,]*,[^,]*,1.27659574468085' fixed.csv || fail "fixed: no lambda solved for the doctor"
grep -q '^doctor,Wq,[^,]*,[^,]*,,Jackson$' fixed.csv || fail "fixed: the doctor's Wq is solved"

# Refusals: one line on stderr, nothing on stdout, and their status.
printf '[[station]]\nname = "a"\nmu = 1\narrivals = 1\nto = { b = 0.5 }\n' >unknown.toml
# arguments | status | stderr
REFUSALS=(
  "--solve --network unknown.toml|2|waitline: unknown.toml:5:8: to names no station \"b\""
  "--steady --network missing.toml|2|waitline: missing.toml: no such file"
)
for c in "${REFUSALS[@]}"; do
  IFS='|' read -r arguments status message <<<"$c"
  # shellcheck disable=SC2086
  "$BIN" $arguments >out 2>err
  got=$?
  [ "$got" = "$status" ] || fail "$arguments: status $got, expected $status"
  [ "$(cat err)" = "$message" ] || fail "$arguments: said \"$(cat err)\""
  [ -s out ] && fail "$arguments: wrote to standard output"
done

[ $failures = 0 ] && echo "network forms: all passed"
exit $((failures > 0))

#!/usr/bin/env bash
# --figures, --fit and --chart from a shell: the figures agree with --timetable to the last
# digit printed (Python recomputes them from the CSV with exact fractions), the chart parses as
# SVG with its titles, steps only where the count changes, names no file and renders with
# rsvg-convert, as do the charts of --solve --svg and --steady --svg; refusals are one line with their status.
set -u
BIN=$1
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-figures.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The demonstration data of each model, the pinned exercises and the README's example.
for m in 1 2 3; do printf 'model = %d\n' "$m" >demo$m.toml; done
cp "$SOURCE"/tests/batch/pinned/*.toml "$SOURCE"/docs/example.toml .
printf 'model = 1\npopulation = 4\narrivals = [1, 2, 6, 7]\nservice1 = [3, 2, 1, 4]\n' >hand.toml

for set in demo1 demo2 demo3 seed_1_model_2 seed_2026_model_3 example hand; do
  "$BIN" --timetable $set.toml >$set.csv || fail "$set: --timetable"
  "$BIN" --figures $set.toml --csv >$set.figures || fail "$set: --figures --csv"
  python3 - $set.toml $set.csv $set.figures <<'PY' || fail "$set: --figures disagrees with --timetable"
import csv, re, sys
from fractions import Fraction
model = int(re.search(r"^model = (\d)", open(sys.argv[1]).read(), re.M).group(1))
rows = list(csv.DictReader(open(sys.argv[2], newline="")))
place = "server" if model == 3 else "station"
T = max(int(r["end"]) for r in rows)
def figures(rs, suffix):
    n = len(rs)
    waits = sum(int(r["begin"]) - int(r["arrival"]) for r in rs)
    stays = sum(int(r["end"]) - int(r["arrival"]) for r in rs)
    out = {"Wq": Fraction(waits, n), "Ws": Fraction(stays, n), "Lq": Fraction(waits, T),
           "Ls": Fraction(stays, T), "waited": Fraction(sum(int(r["wait"]) > 0 for r in rs), n)}
    return {k + suffix: v for k, v in out.items()}
def busy(rs):
    return Fraction(sum(int(r["end"]) - int(r["begin"]) for r in rs), T)
at = lambda s: [r for r in rows if r[place] == str(s)]
expected = {}
if model == 1:
    expected = figures(rows, ""); expected["busy"] = busy(rows)
elif model == 2:
    for s in (1, 2):
        expected.update(figures(at(s), str(s))); expected["busy%d" % s] = busy(at(s))
    first = {r["customer"]: r for r in at(1)}
    n = len(first)
    waits = sum(int(r["wait"]) for r in rows)
    stays = sum(int(r["end"]) - int(first[r["customer"]]["arrival"]) for r in at(2))
    expected.update({"Wq": Fraction(waits, n), "Ws": Fraction(stays, n),
                     "Lq": Fraction(waits, T), "Ls": Fraction(stays, T)})
else:
    expected = figures(rows, "")
    expected["busy1"], expected["busy2"] = busy(at(1)), busy(at(2))
printed = list(csv.reader(open(sys.argv[3], newline="")))
assert printed[0] == ["measure", "value"], printed[0]
assert [name for name, _ in printed[1:]] == list(expected), printed
for name, value in printed[1:]:
    assert value == "%.17g" % float(expected[name]), (name, value, expected[name])
PY
  "$BIN" --fit $set.toml --csv >$set.fit || fail "$set: --fit --csv"
  head -1 $set.fit | grep -qx 'series,n,classes,rate,chi_square,df,critical_5,p_value,verdict' ||
    fail "$set: the header of --fit --csv"
  grep -q $'\r' $set.figures $set.fit && fail "$set: a line of --figures or --fit --csv ends in CRLF, not LF"

  "$BIN" --chart $set.toml >$set.svg || fail "$set: --chart"
  [ "$(stat -c %s $set.svg)" -lt 200000 ] || fail "$set: the chart is 200 KB or more"
  mkdir -p elsewhere && cp $set.toml elsewhere/other-name.toml
  "$BIN" --chart elsewhere/other-name.toml | cmp -s - $set.svg || fail "$set: the chart depends on the file's name"
  grep -q "$set" $set.svg && fail "$set: the chart holds the file's name"
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert $set.svg -o $set.png && [ -s $set.png ] || fail "$set: rsvg-convert cannot render the chart"
  else
    fail "rsvg-convert is missing: sudo apt-get install librsvg2-bin"
  fi
done

# The chart: valid XML, the root's first child its title, a desc, one titled path per series.
python3 - <<'PY' || fail "the charts' shape"
import xml.etree.ElementTree as ET
SVG = "{http://www.w3.org/2000/svg}"
SERIES = {"demo1": ["Customers at station 1"],
          "demo2": ["Customers at station 1", "Customers at station 2"],
          "demo3": ["Customers in the line", "Busy servers"]}
for name, titles in SERIES.items():
    root = ET.parse(name + ".svg").getroot()
    assert root.tag == SVG + "svg", root.tag
    assert (root.text or "") == "", "text before the title"
    assert root[0].tag == SVG + "title" and root[0].text, name
    assert root[1].tag == SVG + "desc" and "Ls = " in root[1].text and "Wq = " in root[1].text
    paths = root.findall(".//" + SVG + "path")
    assert [p.find(SVG + "title").text for p in paths] == titles, name
PY

# The steps of the run worked out by hand: at 1 and 2 a customer comes, at 4 one goes, at 6
# and at 7 one goes and one comes (no step), at 11 the last goes.
python3 - <<'PY' || fail "the steps of the hand-made run are not at the moments of change"
import re
import xml.etree.ElementTree as ET
SVG = "{http://www.w3.org/2000/svg}"
root = ET.parse("hand.svg").getroot()
# The x axis: its tick labels under the plot, their value and place.
ticks = {}
for text in root.iter(SVG + "text"):
    if text.get("text-anchor") == "middle" and re.fullmatch(r"\d+", text.text or ""):
        ticks[int(text.text)] = float(text.get("x"))
(v0, x0), (v1, x1) = sorted(ticks.items())[0], sorted(ticks.items())[-1]
tick_at = lambda x: v0 + (x - x0) * (v1 - v0) / (x1 - x0)
path = next(p for p in root.iter(SVG + "path") if p.find(SVG + "title").text == "Customers at station 1")
corners = [(float(a), float(b)) for a, b in re.findall(r"[ML]([-\d.]+) ([-\d.]+)", path.get("d"))]
steps = [tick_at(a[0]) for a, b in zip(corners, corners[1:]) if a[0] == b[0] and a[1] != b[1]]
assert [round(t) for t in steps] == [1, 2, 4, 11] and all(abs(t - round(t)) < 0.05 for t in steps), steps
PY

# The charts of --solve --svg and --steady --svg: written beside the table, valid SVG with titled series, rendered.
"$BIN" --solve --lambda 0.5:3.5:0.1 --mu 1.5 --servers 2 --svg what-if.svg >what-if.txt ||
  fail "--solve --svg: a range"
"$BIN" --solve --lambda 2 --mu 1.5 --server-cost 1 --waiting-cost 2 --svg costs.svg >costs.txt ||
  fail "--solve --svg: costs"
[ -s what-if.txt ] && [ -s costs.txt ] || fail "--solve --svg: the table is not written"
"$BIN" --steady --model 1 --lambda 0.9 --mu 1 --customers 20000 --seed 1 --svg long-run.svg >long-run.txt ||
  fail "--steady --svg"
[ -s long-run.txt ] || fail "--steady --svg: the table is not written"
python3 - <<'PY' || fail "the charts of --solve --svg"
import xml.etree.ElementTree as ET
SVG = "{http://www.w3.org/2000/svg}"
for name, titles in {"what-if.svg": ["Lq, the mean number waiting", "Wq, the mean wait"],
                     "costs.svg": ["Total cost: servers and waiting"],
                     "long-run.svg": ["Replication %d" % r for r in range(1, 11)] + ["Textbook Wq = 9"]}.items():
    root = ET.parse(name).getroot()
    assert root[0].tag == SVG + "title" and root[1].tag == SVG + "desc", name
    assert [p.find(SVG + "title").text for p in root.iter(SVG + "path")] == titles, name
cheapest = [c.find(SVG + "title").text for c in ET.parse("costs.svg").getroot().iter(SVG + "circle")
            if c.find(SVG + "title") is not None]
assert cheapest and cheapest[0].startswith("Cheapest: 3 servers"), cheapest
for path in ET.parse("long-run.svg").getroot().iter(SVG + "path"):
    assert path.get("d").count("L") <= 999, "a line of more than 1,000 points"
PY
for f in what-if costs long-run; do
  command -v rsvg-convert >/dev/null && { rsvg-convert $f.svg -o $f.png || fail "$f.svg does not render"; }
done
mkdir -p a-folder.svg

# Refusals: a line on stderr (the usage after it where the command line is amiss), nothing on
# stdout, and their status.
printf 'population = 0\n' >nobody.toml
# form and arguments | status | first line of stderr
REFUSALS=(
  "--figures|2|waitline: FILE is missing"
  "--fit missing.toml|2|waitline: missing.toml: no such file"
  "--chart hand.toml --ascii|2|waitline: --ascii goes with --report"
  "--figures nobody.toml|1|waitline: nobody.toml: Population is 0: enter a population of 1 to 30."
  "--solve --lambda 1:2:0.5 --mu 3 --svg a-folder.svg|2|waitline: a-folder.svg: is not a regular file: not written"
)
for c in "${REFUSALS[@]}"; do
  IFS='|' read -r arguments status message <<<"$c"
  # shellcheck disable=SC2086
  "$BIN" $arguments >out 2>err
  got=$?
  [ "$got" = "$status" ] || fail "$arguments: status $got, expected $status"
  [ -s out ] && fail "$arguments: stdout not empty"
  [ "$(head -1 err)" = "$message" ] || fail "$arguments: stderr is '$(cat err)'"
done
"$BIN" --figures hand.toml >/dev/full 2>err && fail "a full standard output is not refused"
"$BIN" --chart - <hand.toml | cmp -s - hand.svg || fail "--chart -: not the chart of standard input"
grep -q "^waitline: standard output: " err || fail "a full standard output is not named"

[ $failures -eq 0 ] || exit 1
echo "PASS: --figures agrees with --timetable, --fit, --chart, --solve --svg and --steady --svg as SVG, refusals"

#!/usr/bin/env bash
# The command line and the terminal check, without a terminal: --help (or -h) and --version on
# standard output with status 0, any other argument refused with the usage on standard error and
# status 2, and standard input or output not a terminal refused with one line and status 1.
set -u
BIN=$1
OUT=$(mktemp -d "${TMPDIR:-/tmp}/waitline-cli.XXXXXX")
trap 'rm -rf "$OUT"' EXIT
failures=0

# name | arguments | stdin | expected status | stdout must contain | stderr must contain
CASES=(
  "help|--help|/dev/null|0|80 x 25|"
  "help names the keys|--help|/dev/null|0|Ctrl-S or Pause|"
  "help names the print key|--help|/dev/null|0|F12 |"
  "help names Esc for a paced run|--help|/dev/null|0|finish it at once|"
  "-h is --help|-h|/dev/null|0|Ctrl-S or Pause|"
  "version|--version|/dev/null|0|waitline |"
  "version names the licence|--version|/dev/null|0|MIT licence|"
  "unknown option|--frobnicate|/dev/null|2||Usage: waitline"
  "two files|a.toml b.toml|/dev/null|2||one FILE only"
  "report without a file|--report|/dev/null|2||FILE is missing"
  "ascii without report|--ascii a.toml|/dev/null|2||--ascii goes with --report"
  "generate options without generate|a.toml --seed 3|/dev/null|2||go with --generate"
  "a file with --help|--help a.toml|/dev/null|2||unknown argument \"a.toml\""
  "two arguments|--help --version|/dev/null|2||Usage: waitline"
  "stdin not a terminal||/dev/null|1||must be a terminal"
  "a repeated option|--generate x.toml --model 1 --model 2 --population 3|/dev/null|2||waitline: --model is given more than once"
  "a repeated flag|--report --ascii --ascii x.toml|/dev/null|2||waitline: --ascii is given more than once"
  "standard input as the full-screen program's file|-|/dev/null|2||waitline: \"-\" is standard input"
)

for c in "${CASES[@]}"; do
  IFS='|' read -r name arguments input status want_out want_err <<<"$c"
  # shellcheck disable=SC2086
  "$BIN" $arguments <"$input" >"$OUT/stdout" 2>"$OUT/stderr"
  got=$?
  problem=""
  [ "$got" = "$status" ] || problem+=" status $got, expected $status;"
  [ -z "$want_out" ] || grep -qF -- "$want_out" "$OUT/stdout" || problem+=" stdout lacks '$want_out';"
  [ -z "$want_err" ] || grep -qF -- "$want_err" "$OUT/stderr" || problem+=" stderr lacks '$want_err';"
  if [ "$status" = 0 ] && [ -s "$OUT/stderr" ]; then problem+=" stderr not empty;"; fi
  if [ "$status" != 0 ] && [ -s "$OUT/stdout" ]; then problem+=" stdout not empty;"; fi
  if [ "$status" = 1 ] && [ "$(wc -l <"$OUT/stderr")" != 1 ]; then problem+=" not one line on stderr;"; fi
  if [ -n "$problem" ]; then
    echo "FAIL: $name:$problem" >&2
    sed 's/^/    stdout: /' "$OUT/stdout" >&2
    sed 's/^/    stderr: /' "$OUT/stderr" >&2
    failures=$((failures + 1))
  fi
done

# --version prints exactly one line: the name and a version number.
"$BIN" --version | grep -qxE 'waitline [0-9]+\.[0-9]+\.[0-9]+' || { echo "FAIL: --version line" >&2; failures=$((failures + 1)); }

# Standard input a terminal (a pseudo-terminal from script(1)), standard output a file.
if command -v script >/dev/null; then
  script -qec "'$BIN' >'$OUT/stdout' 2>'$OUT/stderr'" /dev/null </dev/null >/dev/null
  got=$?
  if [ "$got" != 1 ] || [ -s "$OUT/stdout" ] || ! grep -qF "must be a terminal" "$OUT/stderr"; then
    echo "FAIL: stdout not a terminal: status $got" >&2
    failures=$((failures + 1))
  fi
  # A terminal type that is unknown, or that cannot place the cursor, is refused the same way.
  for type in no-such-terminal dumb; do
    script -qec "env TERM=$type '$BIN' 2>'$OUT/stderr'" /dev/null </dev/null >/dev/null
    got=$?
    if [ "$got" != 1 ] || ! grep -qF "cannot use the terminal type \"$type\"" "$OUT/stderr"; then
      echo "FAIL: TERM=$type: status $got" >&2
      sed 's/^/    stderr: /' "$OUT/stderr" >&2
      failures=$((failures + 1))
    fi
  done
fi

[ $failures -eq 0 ] || exit 1
echo "PASS: command line and terminal check"

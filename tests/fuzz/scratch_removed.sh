#!/usr/bin/env bash
# The fuzz target's scratch folder is removed however a run ends: an input that aborts, and a
# process killed outright. Usage: scratch_removed.sh path/to/fuzz_program
set -u
bin=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/waitline-scratch-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
status=0
for signal_name in ABRT KILL; do
  (cd "$work" && exec "$bin" corpus -max_total_time=60 >"$work/log" 2>&1) &
  pid=$!
  for _ in $(seq 1200); do
    compgen -G "/tmp/waitline-fuzz-$pid-*" >/dev/null && break
    sleep 0.1
  done
  compgen -G "/tmp/waitline-fuzz-$pid-*" >/dev/null || { echo "FAIL: no scratch folder made"; exit 1; }
  sleep 1
  kill -s "$signal_name" "$pid"
  wait "$pid" 2>/dev/null
  # The folder is removed by a process of the target's own, which may take a moment after the
  # target is gone: a minute is only ever reached when it is left behind.
  for _ in $(seq 600); do
    compgen -G "/tmp/waitline-fuzz-$pid-*" >/dev/null || break
    sleep 0.1
  done
  if compgen -G "/tmp/waitline-fuzz-$pid-*" >/dev/null; then
    echo "FAIL: SIG$signal_name left $(compgen -G "/tmp/waitline-fuzz-$pid-*") behind"
    rm -rf /tmp/waitline-fuzz-"$pid"-*
    status=1
  else
    echo "SIG$signal_name: the scratch folder is gone"
  fi
done
exit $status

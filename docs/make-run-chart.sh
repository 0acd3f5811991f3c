#!/usr/bin/env bash
# Makes docs/run-chart.png, the README's picture of --chart: the run of docs/example.toml drawn
# by the program and rendered with rsvg-convert (Debian: librsvg2-bin), and docs/clinic.png, its
# picture of the drawing of docs/clinic.toml (--solve --network --svg). Run from anywhere, with
# the program built: bash docs/make-run-chart.sh [path/to/waitline]
set -euo pipefail
DOCS=$(cd "$(dirname "$0")" && pwd)
BIN=${1:-$DOCS/../build/waitline}
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: sudo apt-get install librsvg2-bin" >&2; exit 1; }
"$BIN" --chart "$DOCS/example.toml" | rsvg-convert --format png --output "$DOCS/run-chart.png"
echo "wrote $DOCS/run-chart.png"
drawing=$(mktemp "${TMPDIR:-/tmp}/waitline-clinic.XXXXXX")
trap 'rm -f "$drawing"' EXIT
"$BIN" --solve --network "$DOCS/clinic.toml" --svg "$drawing" >/dev/null
rsvg-convert --format png --output "$DOCS/clinic.png" "$drawing"
echo "wrote $DOCS/clinic.png"

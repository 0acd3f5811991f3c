#!/usr/bin/env bash
# The User's Guide is current: every output in docs/guide/ is what the built program prints
# now (make guide brings them up to date). Then the guide is built as HTML and read as a reader
# meets it (tests/web/guide_test.mjs: links, pictures and their text alternatives, axe-core).
# Skipped (status 77) where a tool it needs is missing, naming its package.
set -u
SOURCE=$1
BUILD=$2
python=/usr/bin/python3
[ -x "$python" ] || python=python3
skip() { echo "SKIP: $1"; exit 77; }
command -v tmux >/dev/null || skip "tmux is missing (sudo apt-get install tmux)"
command -v pandoc >/dev/null || skip "pandoc is missing (sudo apt-get install pandoc)"
command -v rsvg-convert >/dev/null || skip "rsvg-convert is missing (sudo apt-get install librsvg2-bin)"
"$python" -c 'import PIL' 2>/dev/null || skip "PIL is missing (sudo apt-get install python3-pil)"
"$python" "$SOURCE/docs/guide/make_guide.py" --program "$BUILD/waitline" --check || exit 1
out="$BUILD/guide-test"
rm -rf "$out"
if command -v chromium >/dev/null && [ -f "$SOURCE/tests/web/node_modules/.package-lock.json" ]; then
  # with the pictures of the page where the web edition is built
  web=()
  [ ! -f "$BUILD/web/index.html" ] || web=(--web "$BUILD/web")
  "$python" "$SOURCE/docs/guide/make_guide.py" --program "$BUILD/waitline" --html "$out" "${web[@]}" || exit 1
  node "$SOURCE/tests/web/guide_test.mjs" "$out" || exit 1
else
  "$python" "$SOURCE/docs/guide/make_guide.py" --program "$BUILD/waitline" --html "$out" || exit 1
  echo "note: chromium or the browser test's packages are missing: the guide's HTML is not read in a browser"
fi
echo "PASS: the guide's outputs are current"

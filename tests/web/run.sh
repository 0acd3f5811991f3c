#!/usr/bin/env bash
# The browser test of the web edition (web_test.mjs) as CTest runs it: skipped (status 77) with
# the package to install where emscripten, chromium or nodejs is missing; otherwise it installs
# the pinned puppeteer-core and @axe-core/puppeteer (npm ci, which never downloads a browser)
# when needed and runs; it first checks the page's files against their budget. The native
# program, when given, is run to compare its output with the page's.
# Usage: run.sh BUILD_WEB_DIR ARTIFACT_DIR [NATIVE_WAITLINE]
set -u
here=$(cd "$(dirname "$0")" && pwd)
web_dir=$1
artifacts=$2
native=${3:-}

# CI sets WAITLINE_REQUIRE_WEB_TEST=1: there a missing package fails the test.
skip() {
  if [ "${WAITLINE_REQUIRE_WEB_TEST:-}" = 1 ]; then
    echo "FAIL: $1"
    exit 1
  fi
  echo "SKIPPED: $1"
  exit 77
}
command -v emcc >/dev/null || skip "emscripten is missing, so the web edition is not built: sudo apt-get install emscripten"
command -v chromium >/dev/null || skip "chromium is missing: sudo apt-get install chromium"
command -v node >/dev/null && command -v npm >/dev/null || skip "nodejs is missing: sudo apt-get install nodejs npm"
if [ ! -f "$web_dir/index.html" ] || [ ! -f "$web_dir/waitline.html" ]; then
  echo "FAIL: no web edition in $web_dir (make web builds it)"
  exit 1
fi
# The page's budget: the files a browser fetches for index.html under 1 MiB, the single file
# under 1.25 MiB.
served=$(cat "$web_dir"/{index.html,waitline.js,waitline.wasm.gz,DejaVuSansMono-Waitline.woff2,font-licence.txt} | wc -c)
single=$(wc -c <"$web_dir/waitline.html")
[ "$served" -lt 1048576 ] || { echo "FAIL: the page's files take $served bytes, over 1 MiB"; exit 1; }
[ "$single" -lt 1310720 ] || { echo "FAIL: waitline.html takes $single bytes, over 1.25 MiB"; exit 1; }
echo "the page's files: $served bytes; waitline.html: $single bytes"
bash "$here/packages.sh" || exit 1
exec node "$here/web_test.mjs" "$web_dir" "$artifacts" ${native:+"$native"}

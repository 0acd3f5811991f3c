#!/usr/bin/env bash
# Installs the pinned puppeteer-core and @axe-core/puppeteer into tests/web/node_modules with
# npm ci (which never downloads a browser) where they are missing or older than the lockfile:
# for the browser test and for the User's Guide's pictures of the page.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
  [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "FAIL: npm ci could not install the test's packages"; exit 1; }
fi
exit 0

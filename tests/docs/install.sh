#!/usr/bin/env bash
# make install: cmake --install puts the program, the manual page (which names the README's
# folder under the prefix), the README and the example data set under the prefix (/usr/local
# unless PREFIX= says otherwise), below DESTDIR= when given.
set -u
SOURCE=$1
BUILD=$2
STAGE=$(mktemp -d "${TMPDIR:-/tmp}/waitline-install.XXXXXX")
trap 'rm -rf "$STAGE"' EXIT
failures=0

# The Makefile hands both on to cmake --install.
make -s -n -C "$SOURCE" install PREFIX=/opt/w DESTDIR="$STAGE/x" 2>/dev/null |
  grep -qF "DESTDIR=\"$STAGE/x\" cmake --install build --prefix \"/opt/w\"" ||
  { echo "FAIL: make install does not pass PREFIX and DESTDIR to cmake --install"; failures=$((failures + 1)); }

for prefix in /usr/local /opt/w; do
  root="$STAGE/root$prefix"
  if [ "$prefix" = /usr/local ]; then
    DESTDIR="$STAGE/root" cmake --install "$BUILD" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
  else
    DESTDIR="$STAGE/root" cmake --install "$BUILD" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install --prefix"; exit 1; }
  fi
  for file in bin/waitline share/man/man1/waitline.1 share/doc/waitline/README.md share/doc/waitline/example.toml \
              share/doc/waitline/clinic.toml share/doc/waitline/terminals.toml; do
    [ -f "$root/$file" ] || { echo "FAIL: $prefix/$file was not installed"; failures=$((failures + 1)); }
  done
  grep -qx "\.I $prefix/share/doc/waitline/" "$root/share/man/man1/waitline.1" ||
    { echo "FAIL: the manual page installed under $prefix does not name $prefix/share/doc/waitline/"; failures=$((failures + 1)); }
  [ -x "$root/bin/waitline" ] && "$root/bin/waitline" --version | grep -q '^waitline ' ||
    { echo "FAIL: the installed program does not run"; failures=$((failures + 1)); }
  "$root/bin/waitline" --report "$root/share/doc/waitline/example.toml" | grep -q "Postsimulation Report" ||
    { echo "FAIL: the installed example data set does not report"; failures=$((failures + 1)); }
  "$root/bin/waitline" --solve --network "$root/share/doc/waitline/clinic.toml" | grep -q "^formula: Jackson$" ||
    { echo "FAIL: the installed example network does not solve"; failures=$((failures + 1)); }
done
[ $failures -eq 0 ] || exit 1
echo "PASS: make install"

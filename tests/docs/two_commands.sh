#!/usr/bin/env bash
# The two commands on a fresh machine: .ci/need installs what .ci/packages lists and dpkg lacks
# (one line naming it, as root or through sudo), or with NO_INSTALL=1, or with neither, names
# it and fails; make run and make test call it first, a plain make builds the program only; the
# README's reference names every package of the list. dpkg-query, apt-get, sudo and id are
# stand-ins here, which record what they were asked.
set -u
SOURCE=$1
STAGE=$(mktemp -d "${TMPDIR:-/tmp}/waitline-need.XXXXXX")
trap 'rm -rf "$STAGE"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$STAGE/bin"
# dpkg-query: every package is installed but those in $STAGE/lacking; id -u: $STAGE/uid.
cat >"$STAGE/bin/dpkg-query" <<STUB
#!/bin/sh
for package; do :; done
grep -qx "\$package" "$STAGE/lacking" || printf 'install ok installed'
STUB
printf '#!/bin/sh\necho "apt-get $*" >>"%s/asked"\n' "$STAGE" >"$STAGE/bin/apt-get"
printf '#!/bin/sh\n[ "$1" = -u ] && cat "%s/uid"\n' "$STAGE" >"$STAGE/bin/id"
printf '#!/bin/sh\necho "sudo $*" >>"%s/asked"\n[ "$1" = -n ] && exit 0\nexec "$@"\n' "$STAGE" >"$STAGE/bin/sudo"
chmod +x "$STAGE/bin/"*
need() { env PATH="$STAGE/bin:$PATH" "$@" bash "$SOURCE/.ci/need" "$purpose" </dev/null >"$STAGE/out" 2>&1; }

printf 'libcli11-dev\nlintian\n' >"$STAGE/lacking"
# Each case: the purpose, root or not, sudo present or not, NO_INSTALL, then the status, the
# one line printed, and the install asked for ("" for none).
while IFS='|' read -r purpose uid sudo no_install status line install; do
  what="$purpose as uid $uid, sudo $sudo, NO_INSTALL=$no_install"
  echo "$uid" >"$STAGE/uid"
  rm -f "$STAGE/asked"
  [ "$sudo" = yes ] || mv "$STAGE/bin/sudo" "$STAGE/sudo.off"
  need NO_INSTALL="$no_install"
  got=$?
  [ "$sudo" = yes ] || mv "$STAGE/sudo.off" "$STAGE/bin/sudo"
  [ "$got" = "$status" ] || fail "$what: status $got, not $status"
  [ "$(cat "$STAGE/out")" = "$line" ] || fail "$what: printed '$(cat "$STAGE/out")', not '$line'"
  asked=$(grep -m1 'apt-get install' "$STAGE/asked" 2>/dev/null)  # through sudo: sudo's line
  [ "$asked" = "$install" ] || fail "$what: asked '$asked', not '$install'"
done <<'CASES'
run|0|no||0|waitline: installing libcli11-dev|apt-get install -y -qq libcli11-dev
test|0|no||0|waitline: installing libcli11-dev lintian|apt-get install -y -qq libcli11-dev lintian
test|1000|yes||0|waitline: installing libcli11-dev lintian|sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libcli11-dev lintian
test|0|no|1|1|waitline: missing packages: libcli11-dev lintian (install them with: sudo apt-get install libcli11-dev lintian)|
run|1000|no||1|waitline: missing packages: libcli11-dev (install them with: sudo apt-get install libcli11-dev)|
CASES
printf '' >"$STAGE/lacking"
echo 1000 >"$STAGE/uid"
purpose=test
need NO_INSTALL=1 || fail "nothing lacking: status $?"
[ -s "$STAGE/out" ] && fail "nothing lacking, yet it printed: $(cat "$STAGE/out")"

# make run and make test ask for their packages first; a plain make is make program.
first() { make -s -n -C "$SOURCE" "$@" 2>/dev/null | head -1; }
[ "$(first run)" = "bash .ci/need run" ] || fail "make run does not begin with .ci/need run: $(first run)"
[ "$(first test)" = "bash .ci/need test" ] || fail "make test does not begin with .ci/need test: $(first test)"
[ "$(make -s -n -C "$SOURCE" 2>/dev/null)" = "$(make -s -n -C "$SOURCE" program 2>/dev/null)" ] ||
  fail "a plain make is not make program"

# The README's reference names every package of the list.
while read -r package _; do
  [[ -z $package || $package == \#* ]] && continue
  grep -qw -- "$package" "$SOURCE/README.md" || fail "the README's list of packages lacks $package"
done <"$SOURCE/.ci/packages"

[ $failures -eq 0 ] || exit 1
echo "PASS: the packages installed, or named, for the two commands"

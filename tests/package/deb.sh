#!/usr/bin/env bash
# make deb: builds the Debian package as a user would and checks it: exactly the files it should
# hold (dpkg-deb -c), the program stripped and running, the manual page and the changelog
# compressed as Debian has them, the copyright's font licence the same as the one beside the
# font, every library compiled in named in the copyright file, its control fields with the
# Depends that dpkg-shlibdeps found, and lintian reporting no error and no warning. Skipped
# (status 77) where a tool is missing.
#
# The web edition is packaged where `make test` has built it (BUILD/web): make deb's own build
# of it is then up to date and takes seconds, where a build of its own would take minutes. Where
# it is not built the package is checked without it (CI, which sets WAITLINE_REQUIRE_WEB_TEST=1,
# always has it). An existing package in BUILD is kept as it was.
# Usage: deb.sh SOURCE_DIR BUILD_DIR
set -u
SOURCE=$1
BUILD=$2
for tool in dpkg-deb:dpkg readelf:binutils dpkg-shlibdeps:dpkg-dev dpkg-buildflags:dpkg-dev lintian:lintian file:file; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "SKIPPED: ${tool%%:*} is missing: sudo apt-get install ${tool#*:}"; exit 77; }
done
web=0
if [ -f "$BUILD/web/index.html" ] && command -v emcmake >/dev/null; then
  web=1
elif [ "${WAITLINE_REQUIRE_WEB_TEST:-}" = 1 ]; then
  echo "FAIL: no web edition in $BUILD/web to package (make web builds it)"
  exit 1
else
  echo "note: no web edition in $BUILD/web: the package is checked without it"
fi

version=$(sed -n 's/^project(waitline VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb="$BUILD/waitline_${version}_${arch}.deb"
STAGE=$(mktemp -d "${TMPDIR:-/tmp}/waitline-deb.XXXXXX")
[ ! -f "$deb" ] || mv "$deb" "$STAGE/kept.deb"
restore() {
  rm -f "$deb"
  [ ! -f "$STAGE/kept.deb" ] || mv "$STAGE/kept.deb" "$deb"
  rm -rf "$STAGE"
}
trap restore EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

env -u MAINTAINER DEBFULLNAME="A Teacher" DEBEMAIL=teacher@lab.example.org \
  make -s -C "$SOURCE" deb BUILD="$BUILD" WEB=$web JOBS=4 >"$STAGE/make.log" 2>&1 ||
  { cat "$STAGE/make.log"; echo "FAIL: make deb"; exit 1; }
[ -f "$deb" ] || { echo "FAIL: make deb did not write $deb"; ls "$BUILD"; exit 1; }

# The files, and nothing else (no debug files, no build leftovers).
want=(./usr/bin/waitline ./usr/share/man/man1/waitline.1.gz ./usr/share/doc/waitline/copyright
  ./usr/share/doc/waitline/changelog.gz ./usr/share/doc/waitline/README.md
  ./usr/share/doc/waitline/example.toml ./usr/share/doc/waitline/clinic.toml
  ./usr/share/doc/waitline/terminals.toml)
web_files=(index.html waitline.js waitline.wasm.gz DejaVuSansMono-Waitline.woff2 font-licence.txt waitline.html help.html)
[ $web = 0 ] || want+=("${web_files[@]/#/./usr/share/waitline/web/}")
# The User's Guide, as make deb builds it, among the documents and in the web edition.
mapfile -t guide_files < <(cd "$BUILD/deb-build/guide" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
[ ${#guide_files[@]} -gt 2 ] || fail "make deb built no User's Guide in $BUILD/deb-build/guide"
want+=("${guide_files[@]/#/./usr/share/doc/waitline/guide/}")
[ $web = 0 ] || want+=("${guide_files[@]/#/./usr/share/waitline/web/guide/}")
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(printf '%s\n' "${want[@]}" | sort)
[ "$listed" = "$expected" ] || fail "the package holds other files than it should:
$(diff <(echo "$expected") <(echo "$listed"))"
dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qv '^root/root$' && fail "a file in the package is not root's"

dpkg-deb -x "$deb" "$STAGE/root"
root="$STAGE/root"
file -b "$root/usr/bin/waitline" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$root/usr/bin/waitline")"
# Stripped as dh_strip strips, without the compilers' names (.comment) and the .note section.
sections=$(readelf -SW "$root/usr/bin/waitline" | grep -oE ' \.(comment|note) ' | xargs)
[ -z "$sections" ] || fail "the program keeps sections Debian strips: $sections"
zcat "$root/usr/share/man/man1/waitline.1.gz" | grep -qx '\.I /usr/share/doc/waitline/' ||
  fail "the manual page does not name the package's /usr/share/doc/waitline/"
[ "$("$root/usr/bin/waitline" --version)" = "waitline $version"$'\n'"MIT licence" ] ||
  fail "the packaged program does not say version $version and its licence"
"$root/usr/bin/waitline" --report "$root/usr/share/doc/waitline/example.toml" | grep -q "Postsimulation Report" ||
  fail "the packaged example data set does not report"
for net in clinic terminals; do
  "$root/usr/bin/waitline" --solve --network "$root/usr/share/doc/waitline/$net.toml" | grep -q "^formula: " ||
    fail "the packaged example network $net.toml does not solve"
done
zcat "$root/usr/share/man/man1/waitline.1.gz" |
  cmp -s - <(sed 's|^\.I /usr/local/share/doc/waitline/$|.I /usr/share/doc/waitline/|' "$SOURCE/docs/waitline.1") ||
  fail "the manual page is not docs/waitline.1 with the package's folder"
zcat "$root/usr/share/doc/waitline/changelog.gz" | cmp -s - "$SOURCE/packaging/changelog" || fail "changelog.gz is not packaging/changelog"
cmp -s "$root/usr/share/doc/waitline/copyright" "$SOURCE/packaging/copyright" || fail "the copyright file is not packaging/copyright"
head -1 "$SOURCE/packaging/changelog" | grep -qF "waitline ($version) " ||
  fail "packaging/changelog's latest entry is not version $version: $(head -1 "$SOURCE/packaging/changelog")"
# The font's licence is given twice: beside the font, for a server that serves the folder, and
# in the copyright file. Both hold the same text.
licence() { awk '/^License: bitstream-vera$/ { on = 1; next } on && /^ / { print; next } { on = 0 }' "$1"; }
[ -n "$(licence "$SOURCE/web/font-licence.txt")" ] && [ "$(licence "$SOURCE/web/font-licence.txt")" = "$(licence "$SOURCE/packaging/copyright")" ] ||
  fail "the copyright file's bitstream-vera licence differs from web/font-licence.txt's"
if [ $web = 1 ]; then
  for f in "${web_files[@]}"; do
    cmp -s "$root/usr/share/waitline/web/$f" "$BUILD/web/$f" || fail "/usr/share/waitline/web/$f is not the built $f"
  done
fi

# The control fields; Depends is what dpkg-shlibdeps found for the program's libraries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = waitline ] && [ "$(field Version)" = "$version" ] && [ "$(field Architecture)" = "$arch" ] ||
  fail "package, version or architecture: $(field Package) $(field Version) $(field Architecture)"
[ "$(field Section)" = education ] && [ "$(field Priority)" = optional ] || fail "section or priority: $(field Section) $(field Priority)"
[ "$(field Maintainer)" = "A Teacher <teacher@lab.example.org>" ] || fail "the maintainer is not DEBFULLNAME <DEBEMAIL>: $(field Maintainer)"
[ -z "$(field Homepage)" ] || fail "a homepage is named: $(field Homepage)"
depends=$(field Depends)
for library in libc6 libncursesw6 libstdc++6; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks $library with its version: $depends"
done
if [ $web = 1 ]; then
  field Description | grep -q '/usr/share/waitline/web/' || fail "the description does not tell of the web edition"
else
  field Description | grep -q 'web edition' && fail "the description tells of a web edition the package lacks"
fi

# Every library compiled in from its headers (all but the shared libraries the package depends
# on, the kernel's interface headers and the compiler's own) is named in the copyright file, its
# Debian source package's name without its version standing for it: a licence such as BSD's
# asks for its notice beside the binary. The headers are those the package's builds read, as
# their compilers' dependency files list them; a header no Debian package holds goes unchecked.
shared=$(field Depends | tr ',' '\n' | sed 's/[(|].*//' | xargs dpkg-query -W -f '${source:Package}\n' | sort -u)
builds=("$BUILD/deb-build")
[ $web = 0 ] || builds+=("$BUILD/web-build")
sources=$(find "${builds[@]}" -name '*.o.d' -exec cat {} + | tr ' \\' '\n\n' | grep '^/' | grep -v ':$' |
  sort -u | xargs -r realpath -e 2>/dev/null | grep -v -e "^$(realpath "$SOURCE")/" -e "^$(realpath "$BUILD")/" |
  sort -u | xargs -r dpkg -S 2>/dev/null |
  sed 's/[:,].*//' | sort -u | xargs -r dpkg-query -W -f '${source:Package}\n' | sort -u)
[ -n "$sources" ] || fail "no library headers found in the builds' dependency files"
for source in $sources; do
  grep -qx "$source" <<<"$shared" && continue
  case $source in linux | gcc-* | llvm-toolchain-*) continue ;; esac
  name=$(sed -E 's/(-[0-9.]+|[0-9]+\.[0-9.]+)$//' <<<"$source")
  grep -qiF "$name" "$root/usr/share/doc/waitline/copyright" ||
    fail "the program is built with $source's headers, and the copyright file does not name $name"
done

# lintian: no error, no warning (the info tags are listed).
lintian --fail-on error,warning --display-info "$deb" >"$STAGE/lintian.log" 2>&1 ||
  fail "lintian reports errors or warnings:
$(grep -v '^N:' "$STAGE/lintian.log")"
grep '^I:' "$STAGE/lintian.log" | sed 's/^/lintian: /'

[ $failures -eq 0 ] || exit 1
echo "PASS: make deb ($(stat -c %s "$deb") bytes$([ $web = 1 ] && echo ", with the web edition"))"

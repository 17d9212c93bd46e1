#!/usr/bin/env bash
# Builds the Debian packages of the project, checks them with lintian and tries what they
# install. From a fresh clone on Debian 12:
#   scripts/package.sh
# writes to build-deb/:
#   indexer_VERSION_ARCH.deb       the programs indexer and indexer-cli, their manual pages, the
#                                  desktop entry, AppStream description, icons, bash completion
#   libzentu1_VERSION_ARCH.deb     the run-time library libzentu.so.1
#   libzentu-dev_VERSION_ARCH.deb  the header, libzentu.so, zentu.pc and the CMake package
# and, in build-deb/debug/, the -dbgsym packages of the first two with their debugging
# information. Install them with `sudo apt install ./build-deb/*.deb`.
#
# The packages are built by dpkg-buildpackage from debian/ in a copy of the sources
# (build-deb/indexer-VERSION/), with debian/changelog written for the version of the top-level
# CMakeLists.txt; their dependencies are computed from the binaries by dpkg-shlibdeps. lintian
# must report no error. The packages are then unpacked into a scratch root (build-deb/root/,
# dpkg -x), where the installed indexer-cli must print its version and build and search an index
# of samples/ej, programs must build against the installed libzentu through pkg-config and
# find_package(zentu), and the desktop entry, AppStream description, icons, manual pages and
# completion are checked.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/setup.sh debhelper lintian

version=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
if [ -z "$version" ]; then
  echo "package.sh: no VERSION in the project() of CMakeLists.txt" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
out=$repo/build-deb
source_dir=$out/indexer-$version

step() { printf '\n== %s\n' "$*"; }

step "copying the sources to $source_dir"
rm -rf "$out"
mkdir -p "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git knows and the new ones it does not ignore, as they are in the work tree.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --create --null --files-from=- | tar --extract --directory="$source_dir"
else
  tar --create --exclude='./build*' --exclude=./.git . | tar --extract --directory="$source_dir"
fi
changelog_date=$(git log -1 --format=%cD 2>/dev/null || date -R)
cat >"$source_dir/debian/changelog" <<CHANGELOG
indexer ($version) unstable; urgency=medium

  * Version $version, built from the project's sources by scripts/package.sh.

 -- The indexer project <indexer@example.org>  $changelog_date
CHANGELOG

step "building the packages (dpkg-buildpackage)"
# ccache, where there is one, makes a second build of the same copy cheap.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi
(cd "$source_dir" && dpkg-buildpackage --build=binary --no-sign)
changes=$out/indexer_${version}_${arch}.changes
ls -l "$out"/*.deb

step "lintian"
lintian --fail-on error --display-info "$changes"
echo "lintian: no error"
# The debugging information goes aside, so that ./build-deb/*.deb are the packages to install.
mkdir -p "$out/debug"
mv "$out"/*-dbgsym_*.deb "$out/debug/"

step "what the packages depend on (from dpkg-shlibdeps)"
for deb in "$out"/*.deb; do
  printf '%s: %s\n' "$(basename "$deb")" "$(dpkg-deb --field "$deb" Depends)"
done
# The programs' dependency on the library is found in their binaries too.
if ! dpkg-deb --field "$out/indexer_${version}_${arch}.deb" Depends | grep -q "libzentu1 (>= $version)"; then
  echo "package.sh: indexer does not depend on libzentu1 (>= $version)" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  # What apt would install with them on this machine (nothing is installed).
  apt-get install --simulate "$out"/*.deb | grep -E '^(Inst|Conf) ' || true
fi

step "unpacking them into $out/root"
root=$out/root
for deb in "$out"/*.deb; do dpkg-deb --extract "$deb" "$root"; done
libdir=lib/$multiarch
export LD_LIBRARY_PATH=$root/usr/$libdir
cli=$root/usr/bin/indexer-cli

step "the installed indexer-cli"
printed=$("$cli" --version)
echo "$printed"
if [ "$printed" != "indexer-cli $version" ]; then
  echo "package.sh: indexer-cli --version printed '$printed', not 'indexer-cli $version'" >&2
  exit 1
fi
if ldd "$cli" "$root/usr/bin/indexer" | grep 'not found'; then
  echo "package.sh: an installed program lacks a library" >&2
  exit 1
fi
work=$out/try
mkdir -p "$work/index"
"$cli" --profile "$work/INDEXER.INI" --quiet build ej --dir samples/ej --general 'FENG5*.*' \
  --tech FENTEC.TXT --proper FENGKOYU.TXT --abbrev FENGRYAK.TXT --supplement FENGHOI.TXT \
  --bilingual BILING.TXT --index-dir "$work/index"
"$cli" --profile "$work/INDEXER.INI" search --tag apple | tee "$work/apple.txt"
if [ ! -s "$work/apple.txt" ] || grep -qiv apple "$work/apple.txt"; then
  echo "package.sh: the search for 'apple' in the samples gave no lines, or lines without it" >&2
  exit 1
fi

step "the installed libzentu"
cmake -DLIBRARY="$root/usr/$libdir/libzentu.so.1" -P zentu/check_exports.cmake
for mode in pkg-config cmake; do
  cmake -DMODE=$mode -DROOT="$root" -DPREFIX=/usr -DLIBDIR="$libdir" -DSONAME=libzentu.so.1 \
    -DVERSION="$version" -DSOURCE="$repo/zentu/c_client_test.c" \
    -DCONSUMER_PROJECT="$repo/zentu/consumer" -DCOMPILER=cc \
    "-DFLAGS=-std=c11;-Wall;-Wextra;-Wpedantic;-Werror" -DWORK_DIR="$out/consumer-$mode" \
    -P zentu/check_consumer.cmake
done

step "the installed desktop entry, AppStream description, icons, manual pages and completion"
desktop-file-validate "$root/usr/share/applications/indexer.desktop"
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo"
done
cmake -DICON_DIR="$root/usr/share/icons/hicolor" "-DSIZES=16;32;48;64;128;256" \
  -P data/check_icons.cmake
for page in indexer-cli indexer; do
  file=$root/usr/share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf 'package.sh: %s:\n%s\n' "$file" "$warnings" >&2
    exit 1
  fi
  echo "$page(1): $(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | sed -n '4p' | sed 's/^ *//')"
done
bash data/bash-completion/check_completion.sh \
  "$root/usr/share/bash-completion/completions/indexer-cli"

step "done"
ls -l "$out"/*.deb "$out"/debug/*.deb

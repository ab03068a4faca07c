#!/usr/bin/env bash
# Builds the Debian package in build-package/ and checks it: AppStream metainfo,
# desktop entry and lintian (errors fail). Prints the path of the .deb last.
#   bash scripts/package.sh            # then: sudo apt-get install ./build-package/lawexam_*.deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LAW_PACKAGE_BUILD:-$ROOT/build-package}"
bash "$ROOT/scripts/setup.sh" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLAW_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >&2
cmake --build "$BUILD" --target lawexam lawbank demo_bank package_changelog >&2
rm -f "$BUILD"/lawexam_*.deb
(cd "$BUILD" && cpack -G DEB >&2)
DEB="$(ls "$BUILD"/lawexam_*.deb)"

desktop-file-validate "$ROOT/packaging/cn.chengling.lawexam.desktop" >&2
appstreamcli validate --no-net "$ROOT/packaging/cn.chengling.lawexam.metainfo.xml" >&2
# lintian: errors fail; warnings are shown. (The package is built by CMake, not by
# dpkg-buildpackage; the programs have --help instead of manual pages.)
lintian --fail-on error --suppress-tags no-manual-page "$DEB" >&2
echo "$DEB"

#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libsqlcipher-dev sqlcipher
  libpcre2-dev
  # the encoding detector of imported text files
  libuchardet-dev
  # the zip archives of imported Word documents and Excel workbooks
  libquazip1-qt6-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils
  fonts-wqy-microhei
  # the progress chart, and the check that exported PDF text is selectable
  qt6-charts-dev libqt6opengl6-dev poppler-utils
  # the package and its check
  dpkg-dev lintian appstream desktop-file-utils xdotool x11-apps
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

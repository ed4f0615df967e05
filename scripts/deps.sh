#!/usr/bin/env bash
# Installs the Debian packages the build, the tutor and the tests need, but only those missing,
# so a second run costs no install time. Sourced by scripts/run and scripts/test.
set -euo pipefail

TASTINO_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libexpat1-dev zlib1g-dev libssl-dev libasound2-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation2 xvfb xauth x11-xkb-utils libx11-dev libxtst-dev qt6-translations-l10n
  debhelper dpkg-dev lintian desktop-file-utils appstream
  samba smbnetfs
)

tastino_install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

tastino_configure_and_build() {
  local root=$1
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$root/build" -j "$jobs"
}

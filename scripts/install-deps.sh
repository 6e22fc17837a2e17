#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) Veltrane needs.
# Only what is missing is installed, so a prepared machine needs no network.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools libgl-dev
  libsqlite3-dev libsodium-dev libxcb1-dev libxcb-keysyms1-dev libxcb-xfixes0-dev libx11-dev libxkbcommon-dev
  libwayland-dev libwayland-bin
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  xvfb xauth xclip xsel xdotool x11-utils trayer dbus dbus-x11 imagemagick sqlite3 openssl python3
  desktop-file-utils appstream man-db groff-base
  sway xwayland foot wl-clipboard wtype qt6-wayland
)
run_packages=(xvfb xauth trayer dbus-x11 qt6-wayland)
# The Debian package: cpack asks file which installed files are programs and dpkg-shlibdeps
# which libraries they need; desktop-file-validate checks the menu entry.
package_packages=(dpkg-dev file desktop-file-utils)
# The program benchmark: a desktop to run on (X11, or a Wayland compositor), the tools that drive
# it, and a peer to compare with.
bench_packages=(libbenchmark-dev xvfb xauth trayer dbus dbus-x11 xclip xdotool sqlite3 python3 copyq
  sway xwayland wl-clipboard)

wanted=("${build_packages[@]}")
case "${1:-build}" in
  build) ;;
  run) wanted+=("${run_packages[@]}") ;;
  test) wanted+=("${test_packages[@]}") ;;
  package) wanted+=("${package_packages[@]}") ;;
  bench) wanted+=("${bench_packages[@]}") ;;
  *) echo "usage: $0 [build|run|test|bench|package]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

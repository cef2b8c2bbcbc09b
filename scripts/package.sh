#!/usr/bin/env bash
# Builds the optimised tree and makes the installable Debian package from it:
#   build/release/package/axestorm_<version>_<arch>.deb
# Install it with `sudo apt install ./build/release/package/axestorm_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-shlibdeps (dpkg-dev) computes the package's dependencies; it reads binaries through file.
packages=(dpkg-dev file)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

scripts/build.sh
cd build/release
cpack -G DEB -B package
ls -1 "$PWD"/package/axestorm_*.deb

#!/usr/bin/env bash
# Builds the optimised tree and makes the installable Debian package from it:
#   build/release/package/axestorm_<version>_<arch>.deb
# Install it with `sudo apt install ./build/release/package/axestorm_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

# scripts/build.sh installs what is missing first, dpkg-dev and file among it: dpkg-shlibdeps
# (dpkg-dev) computes the package's dependencies and reads binaries through file.
scripts/build.sh
cd build/release
cpack -G DEB -B package
ls -1 "$PWD"/package/axestorm_*.deb

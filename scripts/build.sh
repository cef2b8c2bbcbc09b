#!/usr/bin/env bash
# Installs what is missing, configures and builds the optimised tree under build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -- -j"$(nproc)"

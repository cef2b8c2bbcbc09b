#!/usr/bin/env bash
# Builds everything and runs every unit test and scenario under CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset release "$@"

#!/usr/bin/env bash
# Builds the game if needed and runs it; extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/release/axestorm "$@"

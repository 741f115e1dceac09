#!/usr/bin/env bash
# Builds the project and runs every test. Installs what it lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

cmake --preset default
cmake --build --preset default
ctest --preset default -j2

#!/usr/bin/env bash
# Checks the layers of the source tree, builds the project and runs every
# test: short bounded runs of the fuzz
# targets, the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# the engine's core cross-compiled for Windows and run under Wine, the .deb
# package installed and started, then the normal build's suite, whose CTest
# summary closes the output. Installs what it lacks first.
#   ORNAVEL_QUICK=1 scripts/test.sh   runs the normal build's suite only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

jobs=$(nproc)
started=$SECONDS
step() { echo; echo "== $* (at $(( (SECONDS - started) / 60 )) min)"; }

# First and in every mode: a file that reaches a layer it must not stops the
# run here, named (docs/architecture.md; CTest runs the same check).
step "the layers of the source tree"
python3 scripts/check_layers.py

if [ "${ORNAVEL_QUICK:-0}" != "1" ]; then
  step "fuzz the box file scan and the record codecs"
  cmake --preset fuzz
  cmake --build --preset fuzz -j"$jobs" --target make_fuzz_seeds fuzz_scan fuzz_codecs
  ctest --test-dir build/fuzz -L fuzz --output-on-failure

  step "whole suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake --preset asan
  cmake --build --preset asan -j"$jobs"
  ctest --preset asan -j"$jobs"
fi

if [ "${ORNAVEL_QUICK:-0}" != "1" ]; then
  step "the engine's core as a Windows program (mingw-w64, run under Wine)"
  cmake --preset windows
  cmake --build --preset windows -j"$jobs"
  # One throw-away Wine prefix for the run; no display.
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ornavel-wine.XXXXXX")
  export WINEPREFIX
  wine_status=0
  ctest --preset windows || wine_status=$?
  { wineserver -k || /usr/lib/wine/wineserver -k; } >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  unset WINEPREFIX
  [ "$wine_status" -eq 0 ] || exit "$wine_status"
fi

step "whole suite"
cmake --preset default
cmake --build --preset default -j"$jobs"

if [ "${ORNAVEL_QUICK:-0}" != "1" ]; then
  step "the .deb package: built, installed, started under Xvfb, removed"
  bash scripts/test_package.sh build/default
fi

ctest --preset default -j"$jobs"

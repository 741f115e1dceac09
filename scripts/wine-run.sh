#!/usr/bin/env bash
# Runs a Windows program under Wine in a throw-away prefix, with no display:
#   scripts/wine-run.sh prog.exe [args...]
# The prefix lives in a temporary folder that is removed afterwards, unless
# WINEPREFIX is already set (then that prefix is used and kept).
set -euo pipefail
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
if [ ! -x "$wine" ]; then
  echo "wine-run: wine64 is not installed" >&2
  exit 127
fi
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ornavel-wine.XXXXXX")
  trap 'WINEPREFIX="$WINEPREFIX" "$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
fi
export WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
unset WAYLAND_DISPLAY
"$wine" "$@"

#!/usr/bin/env bash
# Builds the application and starts it. Without a display it runs on a virtual
# one (Xvfb) and says so. Extra arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

cmake --preset default
cmake --build --preset default --target ornavel

app=build/default/src/app/ornavel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting ornavel on a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$app" "$@"
fi
exec "$app" "$@"

#!/usr/bin/env bash
# Builds the application and starts it. Without a display it runs on a virtual
# one (Xvfb) and says so. Extra arguments go to the application; relative
# paths in them are taken from the folder the script is called from.
set -euo pipefail
caller="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/bootstrap.sh

cmake --preset default
cmake --build --preset default --target ornavel

app="$root/build/default/src/app/ornavel"
cd "$caller"
# The command-line modes and the help open no window: no display needed.
for arg in "$@"; do
  case "$arg" in
    --backup|--backup=*|--check-backup|--check-backup=*|--restore|--restore=*|--export|--export=*|--help|-h)
      exec "$app" "$@" ;;
  esac
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting ornavel on a virtual display (Xvfb)."
  echo "run: the window is not visible there; stop it with Ctrl+C, or pass --screenshots DIR to save every screen as PNG."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$app" "$@"
fi
exec "$app" "$@"

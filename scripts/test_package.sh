#!/usr/bin/env bash
# Makes the .deb of a configured and built tree, installs it, starts the
# installed program under Xvfb with --screenshots into a temporary folder,
# checks that pictures were written, and removes the package again.
#   scripts/test_package.sh [build dir]     (default build/default)
# ORNAVEL_PACKAGE_SHOTS=<folder> keeps a copy of the screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

rm -f "$build"/ornavel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/ornavel_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

work=$(mktemp -d "${TMPDIR:-/tmp}/ornavel-package.XXXXXX")
cleanup() {
  $SUDO apt-get purge -y -qq ornavel >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq --no-install-recommends "$(realpath "$deb")" >/dev/null
test -x /usr/bin/ornavel
test -f /usr/share/applications/ornavel.desktop
test -f /usr/share/icons/hicolor/256x256/apps/ornavel.png

# A home of its own: the program writes its boxes and settings there.
mkdir -p "$work/home" "$work/shots"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
  timeout 600 xvfb-run -a -s "-screen 0 1280x800x24" \
  /usr/bin/ornavel --screenshots "$work/shots" --data-dir "$work/home/data" --settings "$work/home/settings.ini" \
  >"$work/run.log" 2>&1 || { tail -20 "$work/run.log"; echo "the installed program failed" >&2; exit 1; }

# A QML module the package does not pull in shows up as a load error.
if grep -E "module \"[^\"]+\" is not installed|Cannot load library|Could not load the Qt platform plugin" "$work/run.log"; then
  echo "the installed program misses a run-time dependency" >&2
  exit 1
fi
if [ -n "${ORNAVEL_PACKAGE_SHOTS:-}" ]; then
  mkdir -p "$ORNAVEL_PACKAGE_SHOTS" && cp "$work"/shots/*.png "$ORNAVEL_PACKAGE_SHOTS"/
fi

count=$(find "$work/shots" -name '*.png' -size +1k | wc -l)
echo "the installed program wrote $count screenshots"
if [ "$count" -eq 0 ]; then
  tail -20 "$work/run.log"
  echo "no screenshot was written" >&2
  exit 1
fi

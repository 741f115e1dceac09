#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the application and the tests
# need. Installs nothing when they are all present. Works as root, or through
# sudo for a normal user.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config git
  clang llvm libclang-rt-14-dev
  # Qt 6.4 and the QML modules the screens use
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes qml6-module-qt-labs-platform qml6-module-qttest
  qml6-module-qt5compat-graphicaleffects qt6-5compat-dev
  qt6-svg-dev qml6-module-qtquick-pdf qt6-pdf-dev
  qt6-lottie-dev qml6-module-qt-labs-lottieqt
  qt6-charts-dev qml6-module-qtcharts
  qt6-qpa-plugins libqt6sql6-sqlite
  # the icon font of the shared components, and its codepoint map
  fonts-material-design-icons-iconfont
  # the ZIP container of the data backups
  libarchive-dev
  # coroutines over Qt's event loop
  qcoro-qt6-dev
  # the flat hash set of the storage engine's key index
  robin-map-dev
  # team mode: the register on a PostgreSQL server (libpq), its password in
  # the system's keychain, and the throw-away server of the team tests
  libpq-dev qtkeychain-qt6-dev postgresql-15
  # benchmarks against an embedded SQL database
  libsqlite3-dev
  # headless runs, screenshots and PDF checks
  xvfb xauth xfonts-base libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core poppler-utils
  # the engine's core for Windows, its tests, and Wine to run them
  g++-mingw-w64-x86-64-posix wine64 doctest-dev
  # the .deb package: dpkg-shlibdeps and the file type check of CPack
  dpkg-dev file
  # the layering check of the source tree (scripts/check_layers.py)
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "bootstrap: these packages are missing and sudo is not available: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "bootstrap: installing ${#missing[@]} package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

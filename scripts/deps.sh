#!/usr/bin/env bash
# Installs the Debian packages Vignora needs to build, run and test.
# Only what is missing is installed; works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git lld
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  libgl-dev libxkbcommon-dev libxcb1-dev
  libboost-context-dev
  libplist-dev libplist-utils
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libjs-prototype libjs-scriptaculous
  fonts-dejavu fonts-liberation2
  attr dbus dbus-x11 xvfb xauth ffmpeg python3 imagemagick
  # Qt's own texts (dialogs, key names) in the user's language.
  qt6-translations-l10n
  # The desktop tests drive the real window under a window manager.
  openbox xdotool x11-utils
  # The screen reader's view is read over AT-SPI.
  at-spi2-core python3-pyatspi
  libjpeg-dev libjpeg-turbo-progs chromium php-cli libglib2.0-bin
  qt6-image-formats-plugins qt6-qpa-plugins
  # The HTML preview draws with the engine of the browsers the gallery is
  # opened in.
  qt6-webengine-dev libqt6webenginecore6-bin
  locales clang-format
  # The orientation tests tag their photos with exiftool.
  libimage-exiftool-perl
  # The install is checked with the desktop's own tools.
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl man-db
  # Not for the tests: the benchmarks in bench/ run vipsthumbnail beside us.
  libvips-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German locale lets the tests show that numbers are read the same whatever
# the user's locale; Debian ships the locale's source but compiles none.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs every Debian 12 package that building, testing and running Tiveran need.
set -euo pipefail

packages=(
  g++ cmake make
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libjpeg-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth xdotool imagemagick poppler-utils
  # The smoke run: a window manager, and xprop and xwininfo to read its windows.
  openbox x11-utils
  # Checking the installed tree and building the .deb.
  desktop-file-utils appstream dpkg-dev file
  # The program opens its help page and web links through xdg-open; Qt's own Russian texts.
  xdg-utils
  qt6-translations-l10n
  # Only the tests use it: they check that a word processor reads our RTF files.
  libreoffice-writer-nogui
  # The picture tests read metafiles that LibreOffice Draw writes.
  libreoffice-draw-nogui
  # tiveran-import reads SWORD modules through libsword; the tests convert small
  # public-domain modules (the side-by-side translation tests use the WEB).
  libsword-dev pkg-config sword-text-kjv sword-text-web sword-comm-mhcc sword-dict-naves
  # The screen-reader case of the smoke run: a session bus, the AT-SPI registry and its
  # Python bindings.
  dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
  # The converter's benchmark times it against libsword's own exporter, mod2imp.
  libsword-utils
  # The fuzz targets: clang with its sanitizer and libFuzzer runtimes, llvm for readable reports.
  clang libclang-rt-14-dev llvm
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"

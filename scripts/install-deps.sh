#!/usr/bin/env bash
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
  # Only the tests use it: they check that a word processor reads our RTF files.
  libreoffice-writer-nogui
  # tiveran-import reads SWORD modules through libsword; the tests convert three small
  # public-domain modules.
  libsword-dev pkg-config sword-text-kjv sword-comm-mhcc sword-dict-naves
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

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the program and starts it on a copy of the bundled sample library. The program writes
# into its folder (settings, journal, bookmarks), so it runs in build/library, never in sample/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
if [ ! -d build/library ]; then
  cp -r sample build/library
fi
cd build/library
exec ../app/tiveran

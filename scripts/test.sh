#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash cmake/check_install.sh build
# The fuzz targets in a clang tree of their own: every kept regression input, then a few
# seconds of fuzzing each, from a fixed seed so that a failure here can be run again.
FUZZ_SEED=1 bash fuzz/run.sh build-fuzz 3

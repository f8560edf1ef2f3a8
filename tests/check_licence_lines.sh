#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file of ours names its licence in an SPDX line at its top.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
missing=()
while IFS= read -r -d '' file; do
  top=$(head -n 3 "$file")
  [[ $top == *'SPDX-License-Identifier: GPL-2.0-or-later'* ]] || missing+=("$file")
done < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name CMakeLists.txt \
              -o -name '*.cmake' \) -print0)
if [ "${#missing[@]}" -gt 0 ]; then
  printf 'no SPDX licence line: %s\n' "${missing[@]}"
  exit 1
fi

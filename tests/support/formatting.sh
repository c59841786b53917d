#!/usr/bin/env bash
# Every C++ source of the project reads as clang-format writes it with the
# committed .clang-format, so that no change or merge leaves a file of
# another shape behind. Usage: formatting.sh SOURCE_DIR
set -euo pipefail
root=$1
source "$root/tests/support/require_tool.sh"
require_tool clang-format
cd "$root"
mapfile -t files < <(find src tests bench fuzz -name node_modules -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort)
clang-format --dry-run -Werror "${files[@]}"

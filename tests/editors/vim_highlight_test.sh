#!/usr/bin/env bash
# Runs vim_highlight_test.vim in a bare, headless Vim (no vimrc, no viminfo,
# no swap file, HOME in a temporary folder) and prints its report.
# Usage: vim_highlight_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$source_dir/tests/support/require_tool.sh"
require_tool vim
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

status=0
HOME=$work GLOMMERAX_VIM_DIR=$source_dir/editors/vim GLOMMERAX_WORK_DIR=$work \
GLOMMERAX_CASES=$source_dir/tests/editors/highlight_cases.txt GLOMMERAX_REPORT=$work/report \
    vim -N -u NONE -i NONE -n -es --not-a-term \
        -S "$source_dir/tests/editors/vim_highlight_test.vim" </dev/null || status=$?
cat "$work/report" 2>/dev/null || echo "vim wrote no report"
exit "$status"

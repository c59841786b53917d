#!/usr/bin/env bash
# Debian's Neovim, headless and with no user set-up, as a real client of
# glommerax-lsp: neovim_lsp_test.lua opens a program and writes the
# diagnostics it got through vim.diagnostic.get, which must be these. Every
# file Neovim writes (its log, its state) goes in a temporary folder.
# Usage: neovim_lsp_test.sh SOURCE_DIR LSP
set -euo pipefail
source "$1/tests/support/require_tool.sh"
require_tool nvim
folder=$(mktemp -d)
trap 'rm -rf -- "$folder"' EXIT
printf 'COPY 5 TO CELL 1\nwrite char 10\nGOSUB 1\n' > "$folder/prog.glx"
export HOME=$folder XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data \
    XDG_STATE_HOME=$folder/state XDG_CACHE_HOME=$folder/cache
GLOMMERAX_LSP=$2 GLOMMERAX_PROGRAM=$folder/prog.glx GLOMMERAX_VERDICT=$folder/verdict \
    timeout 60 nvim --headless --clean -n -i NONE -c "luafile $1/tests/editors/neovim_lsp_test.lua" \
    </dev/null >"$folder/screen" 2>&1 || true
expected='1:0-5 1 glommerax no instruction begins with "write": keywords are upper case (WRITE)
2:0-5 1 glommerax instructions of type GOSUB are not allowed on 2020-04-05; the day allows GOTO instead'
actual=$(cat "$folder/verdict" 2>/dev/null || echo "Neovim wrote no verdict")
if [ "$actual" != "$expected" ]; then
    echo "expected:"; echo "$expected"; echo "got:"; echo "$actual"
    exit 1
fi
echo "Neovim $(nvim --version | head -1) showed the diagnostics"

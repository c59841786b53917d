#!/usr/bin/env bash
# Runs the node client test of glommerax-lsp, once .ci/install-tools has
# installed its npm packages into tests/editors. Its files go in a temporary
# folder of the build tree's TMPDIR.
# Usage: lsp_client_test.sh SOURCE_DIR LSP LSP_TEST CHECK DAYS
set -euo pipefail
here=$1/tests/editors
source "$1/tests/support/require_tool.sh"
require_tool node
[ -d "$here/node_modules/vscode-languageserver-protocol" ] ||
    require_tool "the npm packages of tests/editors"
folder=$(mktemp -d)
trap 'rm -rf -- "$folder"' EXIT
GLOMMERAX_SOURCE_DIR=$1 GLOMMERAX_LSP=$2 GLOMMERAX_LSP_TEST=$3 GLOMMERAX_CHECK=$4 GLOMMERAX_DAYS=$5 \
    GLOMMERAX_LSP_FOLDER=$folder node --test "$here/lsp_client_test.mjs"

#!/usr/bin/env bash
# Runs the TextMate grammar test under node's test runner, once
# .ci/install-tools has installed its npm packages into tests/editors.
# Usage: textmate_highlight_test.sh SOURCE_DIR
set -euo pipefail
here=$1/tests/editors
if ! command -v node >/dev/null || [ ! -d "$here/node_modules/vscode-textmate" ]; then
    echo "node or the npm packages of tests/editors are missing: run .ci/install-tools"
    [ -n "${GLOMMERAX_REQUIRE_TOOLS:-}" ] && exit 1
    exit 77
fi
exec node --test "$here/textmate_highlight_test.mjs"

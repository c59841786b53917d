#!/usr/bin/env bash
# Runs the TextMate grammar test under node's test runner, once
# .ci/install-tools has installed its npm packages into tests/editors.
# Usage: textmate_highlight_test.sh SOURCE_DIR
set -euo pipefail
here=$1/tests/editors
source "$1/tests/support/require_tool.sh"
require_tool node
[ -d "$here/node_modules/vscode-textmate" ] || require_tool "the npm packages of tests/editors"
exec node --test "$here/textmate_highlight_test.mjs"

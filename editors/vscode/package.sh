#!/usr/bin/env bash
# Packs the VS Code extension into OUTPUT_DIR/glommerax-VERSION.vsix: the
# client bundled with Debian's esbuild (the npm esbuild would download a
# binary of its own), the grammar and the comment settings from
# editors/textmate (the one copy of each), and the manifest of this folder,
# packed by @vscode/vsce. The npm packages come from .ci/install-tools:
#   npm ci --ignore-scripts --omit=optional
# so that nothing in the tree builds or downloads a binary (keytar, which
# vsce would take for publishing, is an optional one).
# Usage: editors/vscode/package.sh OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
output=$(mkdir -p "$1" && cd "$1" && pwd)
stage=$output/stage
rm -rf "$stage"
mkdir -p "$stage/dist" "$stage/syntaxes"
cp "$here/package.json" "$here/README.md" "$stage/"
cp "$here/../../LICENSE" "$stage/LICENSE"
cp "$here/../textmate/glommerax.tmLanguage.json" "$stage/syntaxes/"
cp "$here/../textmate/language-configuration.json" "$stage/"
esbuild "$here/src/extension.js" --bundle --outfile="$stage/dist/extension.js" \
    --external:vscode --format=cjs --platform=node --target=node16 --log-level=warning
version=$(node -p "require('$here/package.json').version")
(cd "$stage" && "$here/node_modules/.bin/vsce" package --no-dependencies \
    --out "$output/glommerax-$version.vsix" >/dev/null)
rm -rf "$stage"
echo "$output/glommerax-$version.vsix"

#!/usr/bin/env bash
# Packs the VS Code extension with editors/vscode/package.sh into a temporary
# folder and checks the .vsix: exactly its files, the grammar and comment
# settings as editors/textmate holds them, the manifest's entry and
# settings, and a client bundled whole, needing only VS Code and node's own
# modules. VS Code itself is not run. The npm tree must hold no package
# that downloads a prebuilt binary.
# Usage: vscode_extension_test.sh SOURCE_DIR PROJECT_VERSION
set -euo pipefail
source_dir=$1 version=$2
here=$source_dir/editors/vscode
source "$source_dir/tests/support/require_tool.sh"
require_tool node
require_tool esbuild
require_tool python3
[ -x "$here/node_modules/.bin/vsce" ] || require_tool "the npm packages of editors/vscode"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for binary in keytar prebuild-install; do
    [ ! -e "$here/node_modules/$binary" ] || fail "node_modules holds $binary, which fetches a binary"
done

vsix=$(bash "$here/package.sh" "$work/out")
mkdir "$work/x"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$vsix" "$work/x"
actual=$(cd "$work/x" && find . -type f | sed 's|^\./||' | sort | paste -sd ' ')
[ "$(basename "$vsix")" = "glommerax-$version.vsix" ] ||
    fail "$(basename "$vsix") does not carry the project's version $version"
expected='[Content_Types].xml extension.vsixmanifest extension/LICENSE.txt extension/dist/extension.js extension/language-configuration.json extension/package.json extension/readme.md extension/syntaxes/glommerax.tmLanguage.json'
[ "$actual" = "$expected" ] || fail "the .vsix holds '$actual', expected '$expected'"

cmp -s "$work/x/extension/syntaxes/glommerax.tmLanguage.json" \
    "$source_dir/editors/textmate/glommerax.tmLanguage.json" || fail "the grammar is not editors/textmate's"
cmp -s "$work/x/extension/language-configuration.json" \
    "$source_dir/editors/textmate/language-configuration.json" ||
    fail "the comment settings are not editors/textmate's"
cmp -s "$work/x/extension/LICENSE.txt" "$source_dir/LICENSE" || fail "the licence is not LICENSE"

node - "$work/x/extension" <<'NODE' || fail "the manifest or the bundle is wrong"
const fs = require('fs');
const path = require('path');
const builtin = new Set(require('module').builtinModules);
const root = process.argv[2];
const manifest = JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8'));
const problems = [];
if (manifest.main !== './dist/extension.js') problems.push(`main is ${manifest.main}`);
if (!manifest.activationEvents.includes('onLanguage:glommerax')) problems.push('no activation');
const settings = Object.keys(manifest.contributes.configuration.properties).sort().join(' ');
if (settings !== 'glommerax.date glommerax.includeFolder glommerax.server.path') {
    problems.push(`settings ${settings}`);
}
const bundle = fs.readFileSync(path.join(root, 'dist', 'extension.js'), 'utf8');
for (const [, name] of bundle.matchAll(/require\("([^"]+)"\)/g)) {
    if (name !== 'vscode' && !builtin.has(name)) problems.push(`the bundle requires ${name}`);
}
if (!bundle.includes('glommerax-lsp')) problems.push('the bundle does not start glommerax-lsp');
for (const problem of problems) console.log(problem);
process.exit(problems.length ? 1 : 0);
NODE

echo "checked $(basename "$vsix")"
exit $((failures > 0))

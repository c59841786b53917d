// Runs the TextMate grammar of editors/textmate through vscode-textmate, the
// engine VS Code uses, and checks the scope of every marked character of the
// shared table; also checks that the VS Code manifest beside the grammar
// points at it. Usage: node --test textmate_highlight_test.mjs (the source
// folder is found from this file's place).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import oniguruma from 'vscode-oniguruma';
import textmate from 'vscode-textmate';

const here = dirname(fileURLToPath(import.meta.url));
const extensionDir = join(here, '..', '..', 'editors', 'textmate');
const grammarPath = join(extensionDir, 'glommerax.tmLanguage.json');

// Which class each innermost scope stands for.
const classes = {
    'source.glommerax': 'plain',
    'keyword.control.glommerax': 'keyword',
    'keyword.operator.relation.glommerax': 'relation',
    'constant.numeric.integer.glommerax': 'number',
    'string.quoted.double.glommerax': 'string',
    'constant.character.escape.glommerax': 'escape',
    'constant.character.escape.path.glommerax': 'escape',
    'comment.line.double-slash.glommerax': 'comment',
    'entity.name.label.glommerax': 'label',
    'keyword.other.directive.glommerax': 'directive',
    'entity.name.function.macro.glommerax': 'macro-name',
    'variable.parameter.macro.glommerax': 'macro-parameter',
    'string.unquoted.path.glommerax': 'path',
    'invalid.illegal.directive.glommerax': 'invalid',
};

// The table: [{sample, marks: [{first, last, expected}]}].
function readCases() {
    const cases = [];
    const lines = readFileSync(join(here, 'highlight_cases.txt'), 'utf8').split('\n');
    for (const text of lines) {
        let found;
        if (text.startsWith('line: ')) {
            cases.push({ sample: text.slice(6), marks: [] });
        } else if ((found = /^ {6}( *)(\^+) ([a-z-]+)$/.exec(text))) {
            const first = found[1].length;
            cases.at(-1).marks.push({ first, last: first + found[2].length - 1, expected: found[3] });
        } else if (text !== '' && !text.startsWith('#')) {
            throw new Error(`unreadable table line: ${text}`);
        }
    }
    return cases;
}

async function loadGrammar() {
    const wasm = readFileSync(join(here, 'node_modules', 'vscode-oniguruma', 'release', 'onig.wasm'));
    await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
    const registry = new textmate.Registry({
        onigLib: Promise.resolve({
            createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
            createOnigString: (text) => new oniguruma.OnigString(text),
        }),
        loadGrammar: async (scopeName) =>
            scopeName === 'source.glommerax'
                ? textmate.parseRawGrammar(readFileSync(grammarPath, 'utf8'), grammarPath)
                : null,
    });
    return registry.loadGrammar('source.glommerax');
}

// The class of every character of one line, each line on its own.
function classesOf(grammar, sample) {
    const { tokens } = grammar.tokenizeLine(sample, textmate.INITIAL);
    const result = [];
    for (const token of tokens) {
        const scope = token.scopes.at(-1);
        const name = classes[scope] ?? `unknown scope ${scope}`;
        for (let i = token.startIndex; i < token.endIndex; i++) result[i] = name;
    }
    return result;
}

const cases = readCases();
const grammar = await loadGrammar();

test('the table holds checks', () => {
    assert.ok(cases.length > 0 && cases.every((c) => c.marks.length > 0));
});

for (const { sample, marks } of cases) {
    test(sample, () => {
        const actual = classesOf(grammar, sample);
        const wrong = [];
        for (const { first, last, expected } of marks) {
            for (let col = first; col <= last; col++) {
                if (actual[col] !== expected) {
                    wrong.push(`column ${col} (${sample[col]}): expected ${expected}, got ${actual[col]}`);
                }
            }
        }
        assert.deepEqual(wrong, []);
    });
}

test('the VS Code manifest contributes the grammar for .glx files', () => {
    const manifest = JSON.parse(readFileSync(join(extensionDir, 'package.json'), 'utf8'));
    const [language] = manifest.contributes.languages;
    const [contributed] = manifest.contributes.grammars;
    assert.deepEqual(language.extensions, ['.glx']);
    assert.equal(contributed.language, language.id);
    assert.equal(contributed.scopeName, 'source.glommerax');
    assert.equal(join(extensionDir, contributed.path), grammarPath);
    JSON.parse(readFileSync(join(extensionDir, language.configuration), 'utf8'));
});

// The playground's GLOMMERAX mode against the table of highlighted lines
// that every editor grammar of the project is held to, and its keyword list
// against the Vim grammar's.
//   node highlight_test.mjs SOURCE_DIR
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

const sourceDir = process.argv[2];
const { StringStream } = await import(join(sourceDir, "web", "node_modules", "@codemirror", "language", "dist", "index.js"));
const { glommeraxParser } = await import(join(sourceDir, "web", "language.js"));
const { kKeywords } = await import(join(sourceDir, "web", "keywords.js"));

// The class of every character of one line, as the mode gives them.
function classesOf(line) {
    const classes = [];
    const state = glommeraxParser.startState();
    const stream = new StringStream(line, 4, 4);
    while (!stream.eol()) {
        stream.start = stream.pos;
        const token = glommeraxParser.token(stream, state);
        assert.ok(stream.pos > stream.start, `no progress at ${stream.pos} in ${line}`);
        for (let i = stream.start; i < stream.pos; ++i) classes.push(token || "plain");
    }
    return classes;
}

function readCases() {
    const cases = [];
    const lines = readFileSync(join(sourceDir, "tests", "editors", "highlight_cases.txt"), "utf8").split("\n");
    for (const text of lines) {
        let found;
        if (text.startsWith("line: ")) {
            cases.push({ sample: text.slice(6), marks: [] });
        } else if ((found = /^ {6}( *)(\^+) ([a-z-]+)$/.exec(text))) {
            const first = found[1].length;
            cases.at(-1).marks.push({ first, last: first + found[2].length - 1, expected: found[3] });
        } else if (text !== "" && !text.startsWith("#")) {
            throw new Error(`unreadable table line: ${text}`);
        }
    }
    return cases;
}

const cases = readCases();
test("the table has cases", () => assert.ok(cases.length > 20));
for (const { sample, marks } of cases) {
    test(sample, () => {
        const classes = classesOf(sample);
        for (const { first, last, expected } of marks) {
            for (let i = first; i <= last; ++i) {
                assert.equal(classes[i], expected, `character ${i} (${sample[i]}) of ${sample}`);
            }
        }
    });
}

test("a word directly before ( is a macro call", () => {
    assert.deepEqual(classesOf("DOUBLE(CELL 1)").slice(0, 6), Array(6).fill("macro-call"));
});

test("the keywords are the Vim grammar's", () => {
    const vim = readFileSync(join(sourceDir, "editors", "vim", "syntax", "glommerax.vim"), "utf8");
    const list = /let s:keywords = ((?:'[^']*'\s*(?:\\\s*\.\s*)?)+)/.exec(vim)[1];
    const words = [...list.matchAll(/'([^']*)'/g)].map((match) => match[1]).join("").split(/\s+/).filter(Boolean);
    assert.deepEqual([...kKeywords].sort(), words.sort());
});

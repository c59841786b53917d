// The program fixtures of tests/programs as runs of the WebAssembly build:
// a fixture folder becomes a run description (the files of its working
// folder, the arguments, the date, standard input and environment), and a
// finished run is compared with the fixture's expectations byte for byte.
// The format, the lines of prog.glx that name its date and output included,
// is the one the native fixture test reads (tests/blackbox/fixture_test.cpp).
"use strict";

const fs = require("fs");
const path = require("path");

const kControlFiles = new Set(["case", "stdout", "stdin", "expect"]);

const kDate = "// date:";
const kExpect = "// expect:";
const kExpectNoNewline = "// expect-no-newline:";
const kUnknownMarker = 'not one of "// date:", "// expect:", "// expect-no-newline:"';

// What follows a marker: nothing, or one blank and the text; null if neither.
function textAfter(line, marker) {
    if (line.length === marker.length) return "";
    return line[marker.length] === " " ? line.slice(marker.length + 1) : null;
}

// A comment whose first word, up to a blank or a colon, is "date", "expect"
// or "expect-" and more is taken for a marker that went wrong.
function looksLikeAMarker(line) {
    if (!line.startsWith("// ")) return false;
    const word = line.slice(3).split(/[ :]/)[0];
    return word === "date" || word === "expect" || word.startsWith("expect-");
}

function readExpectation(line, marker, endsLine, into) {
    const text = textAfter(line, marker);
    if (text === null) return "a blank must follow the colon";
    if (text.includes("##")) return '"##" would be a preprocessor directive';
    if (text.includes("\r")) return "a carriage return cannot be expected inline";
    into.namesOutput = true;
    into.output += endsLine ? text + "\n" : text;
    return "";
}

function readDate(line, into) {
    const date = textAfter(line, kDate);
    if (date === null || !/^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(date)) return "a date is YYYY-MM-DD";
    if (into.date !== null) return "the date is named twice";
    into.date = date;
    return "";
}

function readInlineLine(line, into) {
    if (line.startsWith(kExpectNoNewline)) return readExpectation(line, kExpectNoNewline, false, into);
    if (line.startsWith(kExpect)) return readExpectation(line, kExpect, true, into);
    if (line.startsWith(kDate)) return readDate(line, into);
    return looksLikeAMarker(line) ? kUnknownMarker : "";
}

// The date and the output that a program names in lines of its own, each
// starting at the first byte of a line:
//   // date: YYYY-MM-DD, // expect: TEXT (then a line feed),
//   // expect-no-newline: TEXT (alone).
// Answers {date, namesOutput, output (a latin1 text), problem}.
function readInlineExpectations(programText) {
    const into = { date: null, namesOutput: false, output: "", problem: "" };
    const lines = programText.split("\n");
    // A last line feed ends the last line; it starts none.
    if (lines[lines.length - 1] === "") lines.pop();
    for (let i = 0; i < lines.length; ++i) {
        const problem = readInlineLine(lines[i], into);
        if (problem) {
            into.problem = "line " + (i + 1) + ": " + problem;
            break;
        }
    }
    return into;
}

function isFixtureFolder(folder) {
    return ["prog.glx", "case"].some((name) => {
        const file = path.join(folder, name);
        return fs.existsSync(file) && fs.statSync(file).isFile();
    });
}

// Fixtures that need something the page has no counterpart for, with the
// reason. Every other fixture must match.
const kWithoutCounterpart = new Map([]);

function filesBelow(folder, prefix, into) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const name = prefix + entry.name;
        const full = path.join(folder, entry.name);
        if (entry.isDirectory()) {
            into.push({ name, folder: true });
            filesBelow(full, name + "/", into);
        } else if (entry.isFile()) {
            into.push({ name, bytes: new Uint8Array(fs.readFileSync(full)) });
        }
    }
    return into;
}

function expectedFiles(folder) {
    const expect = path.join(folder, "expect");
    if (!fs.existsSync(expect)) return [];
    return filesBelow(expect, "", []).filter((file) => !file.folder);
}

// Answers {run, expected, problem}: the run description and what it must
// give ({stdout, files}), or why the fixture cannot be read.
function readFixture(folder, sourceDir) {
    const files = [];
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        if (kControlFiles.has(entry.name)) continue;
        const full = path.join(folder, entry.name);
        if (entry.isDirectory()) {
            files.push({ name: entry.name, folder: true });
            filesBelow(full, entry.name + "/", files);
        } else {
            files.push({ name: entry.name, bytes: new Uint8Array(fs.readFileSync(full)) });
        }
    }
    const run = { args: ["prog.glx"], files, environment: {}, date: null };
    const programFile = path.join(folder, "prog.glx");
    const inline = fs.existsSync(programFile)
        ? readInlineExpectations(fs.readFileSync(programFile, "latin1"))
        : { date: null, namesOutput: false, output: "", problem: "" };
    if (inline.problem) return { problem: "prog.glx " + inline.problem };
    run.date = inline.date;
    const caseFile = path.join(folder, "case");
    const caseText = fs.existsSync(caseFile) ? fs.readFileSync(caseFile, "latin1") : "";
    for (const line of caseText.split("\n")) {
        const words = line.split(/\s+/).filter((word) => word !== "");
        if (words.length === 0 || words[0].startsWith("#")) continue;
        const verb = words[0];
        if (verb === "date" && words.length === 2) {
            if (run.date !== null) return { problem: "the date is named twice" };
            run.date = words[1];
        } else if (verb === "args") {
            run.args = words.slice(1);
        } else if (verb === "env" && words.length >= 2) {
            const assignment = line.slice(line.indexOf(words[1]));
            const equals = assignment.indexOf("=");
            if (equals < 0) return { problem: "env without a value: " + line };
            run.environment[assignment.slice(0, equals)] = assignment.slice(equals + 1);
        } else if (verb === "unset" && words.length === 2) {
            // The playground's environment holds only what a run gives it.
            delete run.environment[words[1]];
        } else if (verb === "stdin" && words[1] === "closed") {
            run.closeStdin = true;
        } else if (verb === "stdout" && words[1] === "closed") {
            run.closeStdout = true;
        } else if (verb === "copy" && words.length === 3) {
            run.files = run.files.filter((file) => file.name !== words[2]);
            run.files.push({
                name: words[2],
                bytes: new Uint8Array(fs.readFileSync(path.join(sourceDir, words[1]))),
            });
        } else if (verb === "mkdir" && words.length === 2) {
            run.files.push({ name: words[1], folder: true });
        } else {
            return { problem: "unknown fixture directive: " + line };
        }
    }
    if (run.date === null) return { problem: "the fixture must name its date" };
    const stdoutFile = path.join(folder, "stdout");
    let stdout = new Uint8Array(Buffer.from(inline.output, "latin1"));
    if (fs.existsSync(stdoutFile)) {
        if (inline.namesOutput) return { problem: "the output is named both in prog.glx and in stdout" };
        stdout = new Uint8Array(fs.readFileSync(stdoutFile));
    }
    const stdinFile = path.join(folder, "stdin");
    run.stdin = fs.existsSync(stdinFile) ? new Uint8Array(fs.readFileSync(stdinFile)) : new Uint8Array(0);
    const expectedFileList = expectedFiles(folder);
    run.collect = expectedFileList.map((file) => file.name);
    return { run, expected: { stdout, files: expectedFileList } };
}

function describeBytes(bytes) {
    const text = Buffer.from(bytes).toString("latin1");
    return JSON.stringify(text.length > 400 ? text.slice(0, 400) + "..." : text);
}

function firstDifference(a, b) {
    const length = Math.min(a.length, b.length);
    for (let i = 0; i < length; ++i) if (a[i] !== b[i]) return i;
    return length;
}

// Answers the list of differences between a finished run and what the
// fixture expects (readFixture's `expected`).
function compareWithFixture(expectedRun, result) {
    const problems = [];
    if (result.failure !== null) problems.push("the run crashed: " + result.failure);
    if (result.status !== 0) problems.push("exit status " + result.status + ", expected 0");
    if (result.stderr !== "") problems.push("standard error: " + JSON.stringify(result.stderr));
    const expected = expectedRun.stdout;
    const stdout = result.stdout;
    if (Buffer.compare(Buffer.from(stdout), Buffer.from(expected)) !== 0) {
        const at = firstDifference(stdout, expected);
        problems.push(
            "standard output differs at byte " + at + " (" + stdout.length + " bytes, expected " +
                expected.length + ")\n  got:      " + describeBytes(stdout.slice(at)) +
                "\n  expected: " + describeBytes(expected.slice(at))
        );
    }
    for (const file of expectedRun.files) {
        const produced = result.files ? result.files[file.name] : null;
        if (produced === null || produced === undefined) {
            problems.push("file " + file.name + " was not written");
        } else if (Buffer.compare(Buffer.from(produced), Buffer.from(file.bytes)) !== 0) {
            problems.push("file " + file.name + " holds " + describeBytes(produced) +
                ", expected " + describeBytes(file.bytes));
        }
    }
    return problems;
}

// A fixture is a folder holding prog.glx or case; the folders inside it are
// its own.
function discoverFixtures(programsDir) {
    const folders = [];
    (function walk(folder) {
        if (folder !== programsDir && isFixtureFolder(folder)) {
            folders.push(folder);
            return;
        }
        const entries = fs.readdirSync(folder, { withFileTypes: true });
        for (const entry of entries) if (entry.isDirectory()) walk(path.join(folder, entry.name));
    })(programsDir);
    return folders.sort();
}

module.exports = { readFixture, readInlineExpectations, compareWithFixture, discoverFixtures, kWithoutCounterpart };

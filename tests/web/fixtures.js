// The program fixtures of tests/programs as runs of the WebAssembly build:
// a fixture folder becomes a run description (the files of its working
// folder, the arguments, the date, standard input and environment), and a
// finished run is compared with the fixture's expectations byte for byte.
// The case format is the one the native fixture test reads.
"use strict";

const fs = require("fs");
const path = require("path");

const kControlFiles = new Set(["case", "stdout", "stdin", "expect"]);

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

// Answers {run, problem}: the run description, or why the case file cannot
// be read.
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
    const caseText = fs.readFileSync(path.join(folder, "case"), "latin1");
    for (const line of caseText.split("\n")) {
        const words = line.split(/\s+/).filter((word) => word !== "");
        if (words.length === 0 || words[0].startsWith("#")) continue;
        const verb = words[0];
        if (verb === "date" && words.length === 2) {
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
    if (run.date === null) return { problem: "the fixture's case file must name its date" };
    const stdinFile = path.join(folder, "stdin");
    run.stdin = fs.existsSync(stdinFile) ? new Uint8Array(fs.readFileSync(stdinFile)) : new Uint8Array(0);
    run.collect = expectedFiles(folder).map((file) => file.name);
    return { run };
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

// Answers the list of differences between a finished run and the fixture.
function compareWithFixture(folder, result) {
    const problems = [];
    if (result.failure !== null) problems.push("the run crashed: " + result.failure);
    if (result.status !== 0) problems.push("exit status " + result.status + ", expected 0");
    if (result.stderr !== "") problems.push("standard error: " + JSON.stringify(result.stderr));
    const expected = new Uint8Array(fs.readFileSync(path.join(folder, "stdout")));
    const stdout = result.stdout;
    if (Buffer.compare(Buffer.from(stdout), Buffer.from(expected)) !== 0) {
        const at = firstDifference(stdout, expected);
        problems.push(
            "standard output differs at byte " + at + " (" + stdout.length + " bytes, expected " +
                expected.length + ")\n  got:      " + describeBytes(stdout.slice(at)) +
                "\n  expected: " + describeBytes(expected.slice(at))
        );
    }
    for (const file of expectedFiles(folder)) {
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

function discoverFixtures(programsDir) {
    const folders = [];
    (function walk(folder) {
        const entries = fs.readdirSync(folder, { withFileTypes: true });
        if (entries.some((entry) => entry.isFile() && entry.name === "stdout")) folders.push(folder);
        for (const entry of entries) if (entry.isDirectory()) walk(path.join(folder, entry.name));
    })(programsDir);
    return folders.sort();
}

module.exports = { readFixture, compareWithFixture, discoverFixtures, kWithoutCounterpart };

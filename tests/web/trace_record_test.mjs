// A traced run through the WebAssembly build under node, as the page's
// worker runs it: glommerax-days' JSON handed on in blocks of whole lines
// and read by the page's reader, each step at the file and line it was
// written on.
//   node trace_record_test.mjs WEB_DIR SOURCE_DIR
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { test } from "node:test";

const [webDir, sourceDir] = process.argv.slice(2).map((folder) => resolve(folder));
const require = createRequire(import.meta.url);
const { runTool, makeTraceStream } = require(join(webDir, "glommerax-run.js"));
const factory = require(join(webDir, "glommerax-days.js"));
const wasmModule = await WebAssembly.compile(readFileSync(join(webDir, "glommerax-days.wasm")));
const { createTraceReader, describeStep, firstFailure, readTrace } = await import(join(sourceDir, "web", "trace.js"));

const bytesOf = (text) => new TextEncoder().encode(text);

async function traceRun(files, date, limit, stdin = "") {
    const blocks = [];
    const stream = makeTraceStream((block) => blocks.push(block));
    const result = await runTool({
        factory,
        wasmModule,
        args: ["--run", date, "--trace=" + limit, "--trace-format=json", "prog.glx"],
        files: Object.entries(files).map(([name, text]) => ({ name, bytes: bytesOf(text) })),
        stdin: bytesOf(stdin),
        onErrorByte: stream.write,
    });
    stream.finish();
    const reader = createTraceReader();
    for (const block of blocks) reader.add(block);
    return { result, trace: reader.finish(), blocks };
}

const stepsOf = (trace) => trace.steps.map((_, index) => describeStep(trace, index));

test("a loop through an included file, step by step at each file's own lines", async () => {
    // A jump goes on after the line it names.
    const program = "COPY 0 TO CELL 1\nLINE 20: ADD 1 TO CELL 1\nIF CELL 1 < 2 THEN GOTO 1\nGOTO 50\nWRITE CHAR 10\nSTOP\n##<lib\\.glx.\n";
    const lib = "LINE 50: STOP\nWRITE INTEGER CELL 1\nGOTO 22\n";
    const { result, trace } = await traceRun({ "prog.glx": program, "lib.glx": lib }, "2024-02-22", 100);
    assert.equal(new TextDecoder().decode(result.stdout), "2 \n");
    assert.equal(result.stderr, "");
    const steps = stepsOf(trace);
    assert.deepEqual(
        steps.map((step) => step.where),
        ["prog.glx:1", "prog.glx:2", "prog.glx:3", "prog.glx:2", "prog.glx:3", "prog.glx:4", "lib.glx:2", "lib.glx:3", "prog.glx:5", "prog.glx:6"]
    );
    assert.deepEqual(steps[3].rows, [{ what: "cell 1", value: "2" }]);
    assert.deepEqual(steps[2].rows, [{ what: "goes on at", value: "prog.glx:2" }]);
    assert.deepEqual(steps[5].rows, [{ what: "goes on at", value: "lib.glx:2" }]);
    assert.deepEqual(steps[7].rows, [{ what: "goes on at", value: "prog.glx:5" }]);
    assert.equal(steps[6].text, "WRITE INTEGER CELL 1");
    assert.equal(trace.cut, false);
    assert.equal(trace.more, null);
});

test("names bound and messages stand with their steps", async () => {
    const program = "DECLARE CELL 5 AS total\nADD 1 TO 5\nDIV 0 BY CELL 9\n";
    const { trace } = await traceRun({ "prog.glx": program }, "2024-07-08", 100);
    const steps = stepsOf(trace);
    assert.deepEqual(steps[0].rows, [{ what: "total", value: "cell 5" }]);
    assert.equal(firstFailure(trace), 1);
    assert.equal(steps[1].rows[0].what, "fails");
    assert.match(steps[1].rows[0].value, /MEMORY TARGET/);
});

test("a trace past its limit is cut, and says how many more ran", async () => {
    const program = "WHILE CELL 1 < 1000 DO ADD 1 TO CELL 1\n";
    const { trace, blocks } = await traceRun({ "prog.glx": program }, "2024-02-22", 50);
    assert.equal(trace.steps.length, 50);
    assert.equal(trace.cut, true);
    assert.equal(trace.more, 2001 - 50);
    // The cut ends a block of its own, before the count at the end.
    const texts = blocks.map((block) => new TextDecoder().decode(block));
    assert.ok(texts.some((text) => text.endsWith('{"cut": true}\n')), texts.join("|"));
});

test("the stream hands on whole lines, full blocks, and the cut at once", () => {
    const blocks = [];
    const stream = makeTraceStream((block) => blocks.push(new TextDecoder().decode(block)));
    const write = (text) => bytesOf(text).forEach((byte) => stream.write(byte));
    write('{"at": 0}\n{"at": 1}');
    assert.deepEqual(blocks, []);
    write('\n{"cut": true}\n');
    assert.deepEqual(blocks, ['{"at": 0}\n{"at": 1}\n{"cut": true}\n']);
    // A line longer than a block stays whole.
    const long = '{"place": 0, "text": "' + "x".repeat(70000) + '"}\n';
    write(long + '{"at"');
    assert.equal(blocks[1], long);
    stream.finish();
    assert.equal(blocks[2], '{"at"');
});

test("the reader takes characters split between blocks and skips what is no JSON", () => {
    const text = '{"place": 3, "file": "prog.glx", "line": 1, "text": "COPY \\"grüße\\" TO CELL 1"}\n{"at": 3}\n';
    const bytes = bytesOf("not json\n" + text);
    const reader = createTraceReader();
    const split = bytes.indexOf(0xc3) + 1;
    reader.add(bytes.subarray(0, split));
    reader.add(bytes.subarray(split));
    const trace = reader.finish();
    assert.equal(describeStep(trace, 0).text, 'COPY "grüße" TO CELL 1');
    assert.deepEqual(readTrace(text).steps, [{ at: 3 }]);
    // A step whose entry has no place, and a jump to the end.
    const end = readTrace('{"at": 9, "goesOn": null}\n');
    assert.deepEqual(describeStep(end, 0).rows, [{ what: "goes on at", value: "the end" }]);
});

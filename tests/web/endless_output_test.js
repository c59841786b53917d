// A run that never ends hands on what it wrote while it runs, so that Stop,
// which ends the run's worker, keeps it: each endless program of the table
// runs in a worker thread under node, which is ended, as the page ends its
// worker, once the program's output has come. Without it nothing would come
// until the end that never comes.
//   node endless_output_test.js WEB_DIR
"use strict";

const fs = require("fs");
const path = require("path");
const { Worker, isMainThread, parentPort, workerData } = require("worker_threads");

// A GOTO day: a GOTO goes on after the line it names.
const kDate = "2020-04-05";
const kEndless = [
    { name: "a GOTO to its own line", program: "WRITE CHAR 72\nWRITE CHAR 10\nGOTO 2\n", output: "H\n" },
    { name: "a loop whose body writes nothing", program: "WRITE CHAR 72\nWHILE 1 DO ADD 1 TO CELL 1\n", output: "H" },
    { name: "a counting loop that adds nothing", program: "WRITE INTEGER 7\nWHILE CELL 1 < 10 DO ADD 0 TO CELL 1\n", output: "7 " },
];
// Long enough for a loaded machine; the output comes within a moment.
const kPatienceMs = 20000;

async function runInWorker() {
    const { webDir, tool, args, program } = workerData;
    const { runTool } = require(path.resolve(webDir, "glommerax-run.js"));
    const factory = require(path.resolve(webDir, tool + ".js"));
    const wasmModule = await WebAssembly.compile(fs.readFileSync(path.join(webDir, tool + ".wasm")));
    await runTool({
        factory,
        wasmModule,
        args,
        files: [{ name: "prog.glx", bytes: Buffer.from(program, "latin1") }],
        onOutput: (bytes) => parentPort.postMessage(bytes),
    });
    parentPort.postMessage("ended");
}

// The output that came until it was all there, or until patience ran out.
function outputOfEndlessRun(webDir, tool, args, row) {
    return new Promise((resolve) => {
        const worker = new Worker(__filename, { workerData: { webDir, tool, args, program: row.program } });
        let output = "";
        const finish = (why) => {
            clearTimeout(timer);
            worker.terminate();
            resolve({ output, why });
        };
        const timer = setTimeout(() => finish("nothing more came in " + kPatienceMs + " ms"), kPatienceMs);
        worker.on("message", (message) => {
            if (message === "ended") return finish("the run ended");
            output += Buffer.from(message).toString("latin1");
            if (output.length >= row.output.length) finish("");
        });
        worker.on("error", (error) => finish(String(error)));
    });
}

async function main() {
    const webDir = process.argv[2];
    // The interpreter, and the run as the page makes it.
    const tools = [
        { tool: "glommerax-web", args: [kDate, "prog.glx"] },
        { tool: "glommerax-days", args: ["--run", kDate, "--trace-errors", "prog.glx"] },
    ];
    let failed = 0;
    let passed = 0;
    for (const { tool, args } of tools) {
        for (const row of kEndless) {
            const { output, why } = await outputOfEndlessRun(webDir, tool, args, row);
            if (output === row.output && why === "") {
                ++passed;
                continue;
            }
            ++failed;
            console.log(`FAILED: ${tool}, ${row.name}: got ${JSON.stringify(output)}, expected ${JSON.stringify(row.output)}; ${why}`);
        }
    }
    console.log(passed + " passed, " + failed + " failed");
    process.exitCode = failed === 0 ? 0 : 1;
}

if (isMainThread) {
    main().catch((error) => {
        console.error(error);
        process.exitCode = 1;
    });
} else {
    runInWorker();
}

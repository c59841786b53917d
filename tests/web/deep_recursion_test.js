// Deep recursion under node ends with the interpreter's message.
//   node deep_recursion_test.js WEB_DIR
"use strict";

const fs = require("fs");
const path = require("path");
const { kDeepPrograms, judgeDeepRun } = require("./deep_programs.js");

async function main() {
    const webDir = process.argv[2];
    const { runTool } = require(path.resolve(webDir, "glommerax-run.js"));
    const factory = require(path.resolve(webDir, "glommerax-web.js"));
    const wasmModule = await WebAssembly.compile(fs.readFileSync(path.join(webDir, "glommerax-web.wasm")));
    let failed = 0;
    for (const row of kDeepPrograms) {
        const result = await runTool({
            factory,
            wasmModule,
            args: [row.date, "prog.glx"],
            files: [{ name: "prog.glx", bytes: Buffer.from(row.program, "latin1") }],
        });
        const problem = judgeDeepRun(row, result);
        if (problem) {
            ++failed;
            console.log("FAILED: " + row.name + ": " + problem);
        }
    }
    console.log(kDeepPrograms.length - failed + " passed, " + failed + " failed");
    process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});

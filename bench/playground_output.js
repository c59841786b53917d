// What a run's output costs in the playground: a benchmark program run
// through the WebAssembly interpreter under node as the page's worker runs
// it, a few times over, with the blocks its standard output was handed on
// in and the best time of a run (instantiating the module included), on
// the day the program's first line names. Nothing is asserted.
//   node bench/playground_output.js WEB_DIR PROGRAM...
"use strict";

const fs = require("fs");
const path = require("path");

const kRuns = 5;

async function measure(runTool, factory, wasmModule, program) {
    const bytes = fs.readFileSync(program);
    const date = /Runs on (\d{4}-\d\d-\d\d)/.exec(bytes.toString("latin1"))[1];
    const files = [{ name: "prog.glx", bytes }];
    let best = Infinity;
    let blocks = 0;
    let written = 0;
    for (let run = 0; run < kRuns; ++run) {
        blocks = 0;
        written = 0;
        const started = process.hrtime.bigint();
        await runTool({
            factory,
            wasmModule,
            args: [date, "prog.glx"],
            files,
            onOutput: (block) => {
                ++blocks;
                written += block.length;
            },
        });
        best = Math.min(best, Number(process.hrtime.bigint() - started) / 1e6);
    }
    console.log(`${path.basename(program)}: ${written} bytes in ${blocks} blocks, ${best.toFixed(0)} ms`);
}

async function main() {
    const [webDir, ...programs] = process.argv.slice(2);
    // Each instance of the module listens to the process for its own end.
    process.setMaxListeners(0);
    const { runTool } = require(path.resolve(webDir, "glommerax-run.js"));
    const factory = require(path.resolve(webDir, "glommerax-web.js"));
    const wasmModule = await WebAssembly.compile(fs.readFileSync(path.join(webDir, "glommerax-web.wasm")));
    for (const program of programs) await measure(runTool, factory, wasmModule, program);
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});

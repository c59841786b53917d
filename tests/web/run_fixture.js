// Runs program fixtures through the WebAssembly build under node and
// compares every byte with what the console prints.
//   node run_fixture.js WEB_DIR SOURCE_DIR FIXTURE_FOLDER...
"use strict";

const fs = require("fs");
const path = require("path");
const { readFixture, compareWithFixture, kWithoutCounterpart } = require("./fixtures.js");

async function main() {
    const [webDir, sourceDir, ...folders] = process.argv.slice(2);
    const { runTool } = require(path.resolve(webDir, "glommerax-run.js"));
    const factory = require(path.resolve(webDir, "glommerax-web.js"));
    const wasmModule = await WebAssembly.compile(fs.readFileSync(path.join(webDir, "glommerax-web.wasm")));
    const programs = path.join(sourceDir, "tests", "programs");
    let failed = 0;
    let passed = 0;
    for (const folder of folders) {
        const name = path.relative(programs, folder);
        if (kWithoutCounterpart.has(name)) {
            console.log("not run: " + name + ": " + kWithoutCounterpart.get(name));
            continue;
        }
        const { run, expected, problem } = readFixture(folder, sourceDir);
        const problems = problem
            ? [problem]
            : compareWithFixture(expected, await runTool({ ...run, factory, wasmModule, args: [run.date, ...run.args] }));
        if (problems.length === 0) {
            ++passed;
            continue;
        }
        ++failed;
        console.log("FAILED: " + name + "\n  " + problems.join("\n  "));
    }
    console.log(passed + " passed, " + failed + " failed");
    process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});

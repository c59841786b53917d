// The page's worker: runs the interpreter and glommerax-days, each call in a
// fresh module instance as a process starts afresh. A program that loops
// forever keeps only this worker busy; the page ends it with terminate().
//
// Requests:  {id, kind: "run", date, main, files, stdin, environment,
//              traceErrors}: with traceErrors, the run goes through
//              glommerax-days --run, whose standard error names the line of
//              each run-time message (tests may give args in place of main,
//              closeStdin, closeStdout, and collect: the files to hand back)
//            {id, kind: "run", ..., trace: N}: the run traced for N
//              instructions at most by glommerax-days --run, as JSON
//            {id, kind: "check", date, main, files, environment}: the
//              problems as glommerax-check --format=json prints them
//            {id, kind: "help", date}
//            {id, kind: "days", from, count, main, files, environment}
//            {id, kind: "fit", date, main, files, environment}
//              (where the build has glommerax-fit)
//            {id, kind: "tools"}: which of these this build has
// Answers:   {id, kind: "output", bytes}  while a run writes
//            {id, kind: "trace", bytes}  whole lines of a traced run's JSON
//            {id, kind: "done", status, failure, stderr, stdout?, ms}
"use strict";

importScripts("glommerax-run.js", "glommerax-web.js", "glommerax-days.js", "glommerax-check.js");
// glommerax-fit is there only in builds that have it.
try {
    importScripts("glommerax-fit.js");
} catch (error) {
    // no fitting in this build
}

const compiled = {};

function compile(name) {
    if (!compiled[name]) {
        compiled[name] = fetch(name)
            .then((response) => response.arrayBuffer())
            .then((bytes) => WebAssembly.compile(bytes));
    }
    return compiled[name];
}

const kTools = {
    run: { factory: createGlommerax, wasm: "glommerax-web.wasm" },
    help: { factory: createGlommerax, wasm: "glommerax-web.wasm" },
    days: { factory: createGlommeraxDays, wasm: "glommerax-days.wasm" },
    check: { factory: createGlommeraxCheck, wasm: "glommerax-check.wasm" },
};
const kTracedRun = kTools.days;
if (typeof createGlommeraxFit !== "undefined") {
    kTools.fit = { factory: createGlommeraxFit, wasm: "glommerax-fit.wasm" };
}

function argumentsOf(request) {
    if (request.kind === "run" && request.trace) {
        return ["--run", request.date, "--trace=" + request.trace, "--trace-format=json", request.main];
    }
    if (request.kind === "run" && request.traceErrors) return ["--run", request.date, "--trace-errors", request.main];
    if (request.kind === "run") return [request.date, ...(request.args || [request.main])];
    if (request.kind === "check") return [request.main, "--for", request.date, "--format=json"];
    if (request.kind === "help") return [request.date, "HELP"];
    if (request.kind === "fit") return [request.main, "--for", request.date];
    return [request.main, String(request.count), "--from", request.from];
}

async function answer(request) {
    if (request.kind === "tools") {
        postMessage({ id: request.id, kind: "done", tools: Object.keys(kTools) });
        return;
    }
    const traced = request.kind === "run" && (request.traceErrors || request.trace);
    const tool = traced ? kTracedRun : kTools[request.kind];
    const wasmModule = await compile(tool.wasm);
    const streams = request.kind === "run";
    const trace = request.trace
        ? GlommeraxRun.makeTraceStream((bytes) => postMessage({ id: request.id, kind: "trace", bytes }))
        : null;
    const started = performance.now();
    const result = await GlommeraxRun.runTool({
        factory: tool.factory,
        wasmModule,
        args: argumentsOf(request),
        files: request.files || [],
        stdin: request.stdin,
        environment: request.environment,
        closeStdin: request.closeStdin,
        closeStdout: request.closeStdout,
        collect: request.collect,
        onOutput: streams ? (bytes) => postMessage({ id: request.id, kind: "output", bytes }) : null,
        onErrorByte: trace ? trace.write : null,
    });
    if (trace) trace.finish();
    postMessage({
        id: request.id,
        kind: "done",
        status: result.status,
        failure: result.failure,
        stderr: result.stderr,
        stdout: streams ? null : result.stdout,
        files: result.files,
        ms: performance.now() - started,
    });
}

onmessage = (event) => {
    answer(event.data).catch((error) =>
        postMessage({ id: event.data.id, kind: "done", status: -1, failure: String(error), stderr: "", ms: 0 })
    );
};

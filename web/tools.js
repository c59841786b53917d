// The page's workers and the requests it sends them (worker.js lists
// them). Runs have a worker of their own, which Stop ends and replaces; the
// check has one, so that it answers while the coming days are worked out;
// the HELP report, the coming days and the fit share the third.
let nextId = 1;
const waiting = new Map();

function makeWorker() {
    const worker = new Worker("worker.js");
    worker.onmessage = (event) => {
        const message = event.data;
        const handler = waiting.get(message.id);
        if (!handler) return;
        if (message.kind === "output") {
            handler.output(message.bytes);
            return;
        }
        if (message.kind === "trace") {
            handler.trace(message.bytes);
            return;
        }
        waiting.delete(message.id);
        handler.done(message);
    };
    return worker;
}

function ask(worker, request, output = () => {}, trace = () => {}) {
    const id = nextId++;
    return new Promise((resolve) => {
        waiting.set(id, { worker, output, trace, done: resolve });
        worker.postMessage({ ...request, id });
    });
}

// Made on first use: a page opened from a file may start no worker at all.
let infoWorker = null;
let checkWorker = null;
let runWorker = null;
const info = () => (infoWorker ??= makeWorker());
const checker = () => (checkWorker ??= makeWorker());
const runner = () => (runWorker ??= makeWorker());

export const decodeAll = (bytes) => new TextDecoder().decode(bytes);

export const tools = {
    // With request.trace, trace(bytes) is given the run's JSON as it comes.
    run: (request, output, trace) => ask(runner(), { ...request, kind: "run" }, output, trace),
    // Ends a run at once; its request never answers.
    stopRun() {
        if (!runWorker) return;
        runWorker.terminate();
        for (const [id, handler] of waiting) if (handler.worker === runWorker) waiting.delete(id);
        runWorker = null;
    },
    check: (request) => ask(checker(), { ...request, kind: "check" }),
    help: (date) => ask(info(), { kind: "help", date }),
    days: (request) => ask(info(), { ...request, kind: "days" }),
    fit: (request) => ask(info(), { ...request, kind: "fit" }),
    available: () => ask(info(), { kind: "tools" }),
};

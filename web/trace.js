// A traced run as glommerax-days --trace-format=json writes it, an object
// a line: the places of entries, the steps, the moment it was cut and how
// many more instructions ran. The reader takes the bytes as they come;
// each step is then told as the page shows it.
export const kTraceLimit = 100000;

export function createTraceReader() {
    const decoder = new TextDecoder();
    let partial = "";
    const trace = { places: new Map(), steps: [], cut: false, more: null };

    function readLine(line) {
        let record = null;
        try {
            record = JSON.parse(line);
        } catch (error) {
            // Not a line of the trace (an empty one, the runtime's own).
            return;
        }
        if (record === null || typeof record !== "object") return;
        if ("place" in record) trace.places.set(record.place, record);
        else if ("at" in record) trace.steps.push(record);
        else if ("cut" in record) trace.cut = true;
        else if ("more" in record) trace.more = record.more;
    }

    function readText(text) {
        const lines = (partial + text).split("\n");
        partial = lines.pop();
        for (const line of lines) readLine(line);
    }

    return {
        trace,
        add: (bytes) => readText(decoder.decode(bytes, { stream: true })),
        finish() {
            readText(decoder.decode() + "\n");
            return trace;
        },
    };
}

export function readTrace(text) {
    const reader = createTraceReader();
    reader.add(new TextEncoder().encode(text));
    return reader.finish();
}

const kNoPlace = { file: "", line: 0, text: "" };

export function placeOf(trace, position) {
    return trace.places.get(position) || kNoPlace;
}

const whereOf = (place) => (place.file === "" ? "the end" : place.file + ":" + place.line);

// A step as the page shows it: where it was written, its text, and a row
// for each cell and name it changed, with the value it had after the
// step, and for where the run went on and each message.
export function describeStep(trace, index) {
    const step = trace.steps[index];
    const place = placeOf(trace, step.at);
    const rows = [];
    for (const [cell, value] of step.cells || []) rows.push({ what: "cell " + cell, value: String(value) });
    for (const [name, standsFor] of step.names || []) rows.push({ what: name, value: standsFor });
    if ("goesOn" in step) {
        rows.push({ what: "goes on at", value: step.goesOn === null ? "the end" : whereOf(placeOf(trace, step.goesOn)) });
    }
    for (const message of step.fails || []) rows.push({ what: "fails", value: message });
    return { file: place.file, line: place.line, text: place.text, where: whereOf(place), rows };
}

// The first step that failed, or -1.
export function firstFailure(trace) {
    return trace.steps.findIndex((step) => step.fails && step.fails.length > 0);
}

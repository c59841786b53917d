// The playground page: files in tabs, the chosen day's rules and the coming
// 30 days beside them, and runs in a worker that Stop ends.
"use strict";

(() => {
    const $ = (id) => document.getElementById(id);
    const encoder = new TextEncoder();
    // Output past this many bytes is counted, not shown: a program that
    // writes forever must not take the page's memory with it.
    const kShownOutput = 1 << 20;
    const kDays = 30;

    const state = {
        files: [{ name: "prog.glx", text: "" }],
        current: 0,
    };

    // ---- The address's fragment holds the files, the input and the
    // environment, so that a link shares them.
    function toBase64Url(text) {
        let binary = "";
        for (const byte of encoder.encode(text)) binary += String.fromCharCode(byte);
        return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    }

    function fromBase64Url(encoded) {
        const binary = atob(encoded.replace(/-/g, "+").replace(/_/g, "/"));
        const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
        return new TextDecoder().decode(bytes);
    }

    function sharedState() {
        return JSON.stringify({
            files: state.files,
            stdin: $("stdin").value,
            environment: $("environment").value,
        });
    }

    function keepInAddress() {
        history.replaceState(null, "", "#" + toBase64Url(sharedState()));
    }

    function restoreFromAddress() {
        if (location.hash.length <= 1) return false;
        try {
            const shared = JSON.parse(fromBase64Url(location.hash.slice(1)));
            if (!Array.isArray(shared.files) || shared.files.length === 0) return false;
            state.files = shared.files.map((file) => ({ name: String(file.name), text: String(file.text) }));
            state.current = 0;
            $("stdin").value = shared.stdin || "";
            $("environment").value = shared.environment || "";
            return true;
        } catch (error) {
            return false;
        }
    }

    // ---- Tabs: the first file is the program that runs; the others are
    // there for its ##< includes.
    const editor = GlommeraxEditor.attach({
        textarea: $("source"),
        highlightPre: $("highlight"),
        gutter: $("gutter"),
        onChange: (text) => {
            state.files[state.current].text = text;
            programChanged();
        },
    });

    function showTabs() {
        const tabs = $("tabs");
        tabs.textContent = "";
        state.files.forEach((file, index) => {
            const tab = document.createElement("button");
            tab.type = "button";
            tab.role = "tab";
            tab.textContent = file.name;
            tab.dataset.index = index;
            tab.setAttribute("aria-selected", index === state.current ? "true" : "false");
            tab.title = index === 0 ? "The program that runs" : "Double-click to close";
            tab.addEventListener("click", () => selectFile(index));
            if (index > 0) tab.addEventListener("dblclick", () => closeFile(index));
            tabs.appendChild(tab);
        });
        const add = document.createElement("button");
        add.type = "button";
        add.id = "add-file";
        add.textContent = "+";
        add.title = "Another file, for ##< includes";
        add.addEventListener("click", () => {
            const name = prompt("Name of the new file", "lib.glx");
            if (name) addFile(name, "");
        });
        tabs.appendChild(add);
    }

    function selectFile(index) {
        state.current = index;
        editor.set(state.files[index].text);
        showTabs();
    }

    function addFile(name, text) {
        const existing = state.files.findIndex((file) => file.name === name);
        if (existing >= 0) return selectFile(existing);
        state.files.push({ name, text });
        selectFile(state.files.length - 1);
        programChanged();
    }

    function closeFile(index) {
        state.files.splice(index, 1);
        selectFile(Math.min(state.current, state.files.length - 1));
        programChanged();
    }

    function filesForRun() {
        return state.files.map((file) => ({ name: file.name, bytes: encoder.encode(file.text) }));
    }

    // Environment values are bytes, as a process's are.
    function environmentForRun() {
        const environment = {};
        for (const line of $("environment").value.split("\n")) {
            const equals = line.indexOf("=");
            if (equals <= 0) continue;
            let value = "";
            for (const byte of encoder.encode(line.slice(equals + 1))) value += String.fromCharCode(byte);
            environment[line.slice(0, equals)] = value;
        }
        return environment;
    }

    // ---- The day: today's local date unless another is chosen.
    function localDateText(date) {
        const pad = (n) => String(n).padStart(2, "0");
        return date.getFullYear() + "-" + pad(date.getMonth() + 1) + "-" + pad(date.getDate());
    }

    // ---- Workers. One answers the HELP report and the coming days; the
    // other runs programs and is replaced whenever Stop ends it.
    let nextId = 1;
    const waiting = new Map();

    function makeWorker() {
        const worker = new Worker("worker.js");
        worker.onmessage = (event) => {
            const message = event.data;
            const handler = waiting.get(message.id);
            if (!handler) return;
            if (message.kind === "output") handler.output(message.bytes);
            else {
                waiting.delete(message.id);
                handler.done(message);
            }
        };
        return worker;
    }

    const infoWorker = makeWorker();
    let runWorker = makeWorker();

    function ask(worker, request, output = () => {}) {
        const id = nextId++;
        return new Promise((resolve) => {
            waiting.set(id, { worker, output, done: resolve });
            worker.postMessage({ ...request, id });
        });
    }

    function decodeAll(bytes) {
        return new TextDecoder().decode(bytes);
    }

    let infoRequest = 0;
    async function refreshDay() {
        const request = ++infoRequest;
        const date = $("date").value;
        if (!date) return;
        const help = await ask(infoWorker, { kind: "help", date });
        if (request !== infoRequest) return;
        $("help").textContent = decodeAll(help.stdout);
        const days = await ask(infoWorker, {
            kind: "days",
            from: date,
            count: kDays,
            main: state.files[0].name,
            files: filesForRun(),
            environment: environmentForRun(),
        });
        if (request !== infoRequest) return;
        $("days").textContent = decodeAll(days.stdout) + days.stderr;
    }

    let changeTimer = null;
    function programChanged() {
        keepInAddress();
        clearTimeout(changeTimer);
        changeTimer = setTimeout(refreshDay, 300);
    }

    // ---- Run and Stop.
    let running = null;

    function setRunning(isRunning) {
        $("run").disabled = isRunning;
        $("stop").disabled = !isRunning;
    }

    async function run() {
        const output = $("output");
        if (!$("date").value) {
            $("status").textContent = "choose a day first";
            return;
        }
        output.textContent = "";
        $("status").textContent = "running…";
        setRunning(true);
        const decoder = new TextDecoder();
        let shown = 0;
        let total = 0;
        const id = {};
        running = id;
        const started = performance.now();
        const result = await ask(
            runWorker,
            {
                kind: "run",
                date: $("date").value,
                main: state.files[0].name,
                files: filesForRun(),
                stdin: encoder.encode($("stdin").value),
                environment: environmentForRun(),
            },
            (bytes) => {
                total += bytes.length;
                if (shown >= kShownOutput) return;
                const part = bytes.subarray(0, kShownOutput - shown);
                shown += part.length;
                output.append(decoder.decode(part, { stream: true }));
            }
        );
        if (running !== id) return;
        running = null;
        output.append(decoder.decode());
        if (total > shown) output.append("\n[" + (total - shown) + " more bytes not shown]");
        if (result.failure) output.append("\n[the run crashed: " + result.failure + "]");
        const ms = result.ms !== undefined ? result.ms : performance.now() - started;
        $("status").textContent = "ran in " + ms.toFixed(1) + " ms";
        setRunning(false);
    }

    function stop() {
        if (!running) return;
        running = null;
        runWorker.terminate();
        // The ended run never answers; its request is forgotten.
        for (const [id, handler] of waiting) {
            if (handler.worker === runWorker) waiting.delete(id);
        }
        runWorker = makeWorker();
        $("status").textContent = "stopped";
        setRunning(false);
    }

    // ---- Fit to this day, where the build has glommerax-fit: the program
    // is replaced by one that loads on the chosen day, and the lines that
    // changed are shown. A fitted program keeps every line's number, so
    // lines compare one by one.
    function describeFit(date, before, after) {
        const old = before.split("\n");
        const fitted = after.split("\n");
        const changes = [];
        for (let i = 0; i < Math.max(old.length, fitted.length); ++i) {
            if (old[i] === fitted[i]) continue;
            changes.push("line " + (i + 1) + ": " + (old[i] || "") + "\n    now: " + (fitted[i] || ""));
        }
        if (changes.length === 0) return "The program loads on " + date + " as it is written.";
        const count = changes.length === 1 ? "1 line" : changes.length + " lines";
        return "Fitted to " + date + ", " + count + " changed:\n" + changes.join("\n");
    }

    async function fit() {
        const date = $("date").value;
        const result = await ask(infoWorker, {
            kind: "fit",
            date,
            main: state.files[0].name,
            files: filesForRun(),
            environment: environmentForRun(),
        });
        const output = $("output");
        if (result.status !== 0 || result.failure) {
            output.textContent = "Not fitted to " + date + ": " + (result.failure || result.stderr);
            return;
        }
        const before = state.files[0].text;
        const after = decodeAll(result.stdout);
        output.textContent = describeFit(date, before, after);
        state.files[0].text = after;
        selectFile(0);
        programChanged();
    }

    async function offerFitting() {
        const answer = await ask(infoWorker, { kind: "tools" });
        if (!answer.tools || !answer.tools.includes("fit")) return;
        const button = $("fit");
        button.disabled = false;
        button.title = "Replace the program by one that loads on the chosen day";
        button.addEventListener("click", fit);
    }

    // ---- The shipped examples.
    async function loadExamples() {
        const names = await (await fetch("examples/index.json")).json();
        const menu = $("examples");
        for (const name of names) {
            const option = document.createElement("option");
            option.value = name;
            option.textContent = name;
            menu.appendChild(option);
        }
        menu.addEventListener("change", () => {
            if (menu.value) loadExample(menu.value);
        });
    }

    async function fetchText(path) {
        const response = await fetch(path);
        return response.ok ? response.text() : null;
    }

    // An example comes with the files that it includes (lib.glx for
    // include.glx), each in a tab of its own.
    async function loadExample(name) {
        const text = await fetchText("examples/" + name);
        if (text === null) return;
        state.files = [{ name, text }];
        $("examples").value = name;
        for (const [, included] of text.matchAll(/^##<\s*(\S+)/gm)) {
            const file = included.replace(/\.$/, "").replace(/\\\./g, ".");
            const includedText = await fetchText("examples/" + file);
            if (includedText !== null) state.files.push({ name: file, text: includedText });
        }
        selectFile(0);
        programChanged();
    }

    $("run").addEventListener("click", run);
    $("stop").addEventListener("click", stop);
    $("date").addEventListener("change", refreshDay);
    $("stdin").addEventListener("input", keepInAddress);
    $("environment").addEventListener("input", programChanged);
    $("share").addEventListener("click", () => {
        keepInAddress();
        if (navigator.clipboard) navigator.clipboard.writeText(location.href).catch(() => {});
        $("status").textContent = "the address holds the program";
    });

    offerFitting();
    $("date").value = localDateText(new Date());
    const restored = restoreFromAddress();
    selectFile(0);
    loadExamples().then(() => {
        if (!restored) return loadExample("hello.glx");
        return refreshDay();
    });

    // For tests and the curious: the page's state.
    window.glommeraxPlayground = { state, addFile, selectFile, run, stop };
})();

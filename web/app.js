// The playground page: files in tabs of one editor, checked for the chosen
// day as they are typed, the day's rules and the coming days beside them,
// and runs in a worker that Stop ends. The workspace is kept in the
// browser and in links; every change to a text can be taken back.
import { daysFrom, nearestDays, readDays, showDays } from "./days.js";
import { createEditor } from "./editor.js";
import { createOutput } from "./output.js";
import { describeFit, plural } from "./program_lines.js";
import { createTabs } from "./tabs.js";
import { decodeAll, tools } from "./tools.js";
import { createTraceReader, describeStep, firstFailure, kTraceLimit } from "./trace.js";
import { createTracePanel } from "./trace_panel.js";
import { fromLinkFragment, keep, kept, linkFragment } from "./workspace.js";

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const kDays = 30;
const kCheckDelay = 250;
const kKeepDelay = 300;
const kDaysDelay = 400;

// ---- The files. Each keeps an editor state of its own; the one shown is
// the view's, and is taken back from the view before it is read.
const files = [];
let current = 0;
// Counts every change of what the check and the coming days depend on, so
// that an answer can tell whether it is still about what the page holds.
let version = 0;

const editor = createEditor({ parent: $("editor"), onChange: () => workspaceChanged() });

function stateOf(index) {
    return index === current ? editor.view.state : files[index].state;
}

const textOf = (index) => stateOf(index).doc.toString();

// Applies a transaction to a file, through the view when it is shown.
function changeFile(index, transaction) {
    if (!transaction) return;
    if (index === current) {
        editor.view.dispatch(transaction);
        return;
    }
    files[index].state = files[index].state.update(transaction).state;
    if (transaction.changes) workspaceChanged();
}

const tabs = createTabs({
    list: $("tabs"),
    panel: $("editor"),
    onSelect: (index) => selectFile(index),
    onClose: (index) => closeFile(index),
    onRename: (index) => renameFile(index),
});

function showTabs() {
    tabs.show(
        files.map((file) => file.name),
        current
    );
}

function selectFile(index) {
    withdrawUndo();
    files[current].state = editor.view.state;
    current = index;
    editor.show(files[index].state);
    showTabs();
    keepSoon();
}

function addFile(name, text) {
    const existing = files.findIndex((file) => file.name === name);
    if (existing >= 0) return selectFile(existing);
    files.push({ name, state: editor.newState(text) });
    selectFile(files.length - 1);
    workspaceChanged();
}

function closeFile(index) {
    if (index === 0) return;
    const name = files[index].name;
    if (textOf(index).trim() !== "" && !confirm("Close " + name + "? Its text is lost.")) return;
    files[current].state = editor.view.state;
    files.splice(index, 1);
    current = current >= index ? current - 1 : current;
    editor.show(files[current].state);
    showTabs();
    workspaceChanged();
    setStatus("closed " + name);
}

// A file lives in the run's working folder: a name may lead into a folder
// below it (sub/lib.glx), never out of it or to the root; and the tools
// would take a name that starts with a hyphen for an option.
function usableName(name) {
    const parts = name.split("/");
    return name !== "" && !/\s/.test(name) && !/^[-/]/.test(name) && !parts.some((part) => part === "." || part === "..");
}

const kUnusableName = " has a blank, starts with a hyphen or a slash, or climbs out of the program's folder";

function renameFile(index) {
    const name = (prompt("New name of " + files[index].name, files[index].name) || "").trim();
    if (name === "" || name === files[index].name) return;
    if (!usableName(name) || files.some((file) => file.name === name)) {
        setStatus("not renamed: " + JSON.stringify(name) + (usableName(name) ? " names another tab" : kUnusableName));
        return;
    }
    files[index].name = name;
    showTabs();
    workspaceChanged();
}

function askNewFile() {
    const name = (prompt("Name of the new file", "lib.glx") || "").trim();
    if (name === "") return;
    if (usableName(name)) addFile(name, "");
    else setStatus("no file added: " + JSON.stringify(name) + kUnusableName);
}

// ---- What a run, a check and the coming days are given.
function filesForRun() {
    return files.map((file, index) => ({ name: file.name, bytes: encoder.encode(textOf(index)) }));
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

const chosenDate = () => $("date").value;
const kNoDay = "choose a day first";

function programRequest() {
    return { date: chosenDate(), main: files[0].name, files: filesForRun(), environment: environmentForRun() };
}

// ---- The workspace, kept in local storage a moment after each change and
// when the page is left.
function workspace() {
    return {
        files: files.map((file, index) => ({ name: file.name, text: textOf(index) })),
        current,
        stdin: $("stdin").value,
        environment: $("environment").value,
        date: chosenDate(),
    };
}

let keepTimer = null;
function keepSoon() {
    clearTimeout(keepTimer);
    keepTimer = setTimeout(() => keep(workspace()), kKeepDelay);
}

// A workspace opened from its states keeps each file's undo history.
function open(saved, states = null) {
    files.length = 0;
    saved.files.forEach((file, index) =>
        files.push({ name: file.name, state: states ? states[index] : editor.newState(file.text) })
    );
    current = saved.current;
    editor.show(files[current].state);
    showTabs();
    $("stdin").value = saved.stdin;
    $("environment").value = saved.environment;
    if (saved.date !== null) $("date").value = saved.date;
}

function workspaceChanged() {
    withdrawUndo();
    ++version;
    closeTrace();
    keepSoon();
    scheduleCheck(kCheckDelay);
    scheduleDays();
}

// ---- The status line. A check's verdict stands there until the program is
// run; a run's verdict stands until the program changes.
let runVerdictVersion = -1;

function setStatus(text) {
    $("status").textContent = text;
}

const countOf = (problems, severity) => problems.filter((problem) => problem.severity === severity).length;

function counts(problems) {
    const errors = countOf(problems, "error");
    const warnings = countOf(problems, "warning");
    const parts = [];
    if (errors > 0) parts.push(plural(errors, "error"));
    if (warnings > 0) parts.push(plural(warnings, "warning"));
    return parts.length > 0 ? parts.join(", ") : "none";
}

// ---- Diagnostics as you type: the check runs a moment after the last
// change, one at a time; a change during a check asks for another.
let checkTimer = null;
let checking = false;
let checkAgain = false;
let lastCheck = null;
const checkWaiters = [];

function scheduleCheck(delay) {
    clearTimeout(checkTimer);
    checkTimer = setTimeout(startCheck, delay);
}

function problemsOf(answer, main) {
    try {
        return JSON.parse(decodeAll(answer.stdout));
    } catch (error) {
        const why = answer.failure || answer.stderr || "the check gave no answer";
        return [{ file: main, line: 1, column: 1, severity: "error", message: why }];
    }
}

async function startCheck() {
    if (checking) {
        checkAgain = true;
        return;
    }
    if (!chosenDate()) {
        // Nothing is checked without a day; whoever waits is told so.
        listProblems([], "Problems: " + kNoDay);
        for (const waiter of checkWaiters.splice(0)) waiter.resolve(null);
        return;
    }
    checking = true;
    const checkedVersion = version;
    const request = programRequest();
    const answer = await tools.check(request);
    const problems = problemsOf(answer, request.main);
    checking = false;
    lastCheck = { version: checkedVersion, date: request.date, problems };
    if (checkedVersion === version) showProblems(lastCheck);
    for (const waiter of checkWaiters.filter((waiter) => waiter.version <= checkedVersion)) {
        checkWaiters.splice(checkWaiters.indexOf(waiter), 1);
        waiter.resolve(lastCheck);
    }
    if (checkAgain || checkedVersion !== version) {
        checkAgain = false;
        startCheck();
    }
}

// The check of the program as it is now; null while no day is chosen.
function checkNow() {
    if (lastCheck && lastCheck.version === version) return Promise.resolve(lastCheck);
    clearTimeout(checkTimer);
    const answer = new Promise((resolve) => checkWaiters.push({ version, resolve }));
    startCheck();
    return answer;
}

const errorsOf = (check) => countOf(check.problems, "error");

function checkVerdict(check) {
    const errors = errorsOf(check);
    const warnings = countOf(check.problems, "warning");
    if (errors > 0) return "rejected on " + check.date + ": " + plural(errors, "error");
    return "loads on " + check.date + (warnings > 0 ? ", " + plural(warnings, "warning") : "");
}

function problemItem(problem) {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.className = "problem " + problem.severity;
    button.textContent = `${problem.file}:${problem.line}:${problem.column}: ${problem.severity}: ${problem.message}`;
    button.addEventListener("click", () => jumpTo(problem));
    item.append(button);
    return item;
}

function listProblems(problems, title) {
    for (let index = 0; index < files.length; ++index) {
        const own = problems.filter((problem) => problem.file === files[index].name);
        changeFile(index, editor.marking(stateOf(index), own));
    }
    $("problems").replaceChildren(...problems.map(problemItem));
    $("problems-title").textContent = title;
}

function showProblems(check) {
    listProblems(check.problems, "Problems on " + check.date + ": " + counts(check.problems));
    if (runVerdictVersion !== check.version && !running) setStatus(checkVerdict(check));
}

function jumpTo(problem) {
    const index = files.findIndex((file) => file.name === problem.file);
    if (index < 0) return;
    if (index !== current) selectFile(index);
    editor.jumpTo(problem.line, problem.column);
}

// ---- The day: today's local date unless another is chosen or kept.
function localDateText(date) {
    const pad = (n) => String(n).padStart(2, "0");
    return date.getFullYear() + "-" + pad(date.getMonth() + 1) + "-" + pad(date.getDate());
}

function chooseDate(date) {
    if (date === chosenDate()) return;
    $("date").value = date;
    dateChanged();
}

// A day field cleared, or typed only in part, holds no day: nothing is
// checked or run until one is chosen.
function dateChanged() {
    refreshHelp();
    if (!chosenDate()) setStatus(kNoDay);
    workspaceChanged();
    scheduleCheck(0);
}

// With no day chosen the pane says so, rather than keep another day's rules.
let helpRequest = 0;
async function refreshHelp() {
    const request = ++helpRequest;
    if (!chosenDate()) {
        $("help").textContent = kNoDay;
        return;
    }
    const help = await tools.help(chosenDate());
    if (request === helpRequest) $("help").textContent = decodeAll(help.stdout);
}

// ---- The coming days, and the nearest days that a rejected program loads
// on. The list is marked stale at once when the program changes.
let daysTimer = null;
let daysRequest = 0;

function scheduleDays() {
    $("days").classList.add("stale");
    $("offers").textContent = "";
    clearTimeout(daysTimer);
    daysTimer = setTimeout(refreshDays, kDaysDelay);
}

async function refreshDays() {
    const request = ++daysRequest;
    const from = chosenDate();
    if (!from) {
        $("days").textContent = kNoDay;
        $("days").classList.remove("stale");
        return;
    }
    const answer = await tools.days({ ...programRequest(), from, count: daysFrom(from, kDays) });
    if (request !== daysRequest) return;
    const text = decodeAll(answer.stdout) + answer.stderr;
    showDays($("days"), text, chooseDate);
    $("days").classList.remove("stale");
    showOffers(readDays(text));
}

function offerButton(text, onClick) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "offer";
    button.textContent = text;
    button.addEventListener("click", onClick);
    return button;
}

function showOffers(days) {
    const offers = $("offers");
    offers.textContent = "";
    if (days.length === 0 || days[0].verdict === "loads") return;
    const { loads, fitted } = nearestDays(days);
    offers.append("Rejected on " + days[0].date + ". ");
    if (loads) offers.append(offerButton("Loads as written on " + loads.date, () => chooseDate(loads.date)), " ");
    if (fitted && fitEnabled) {
        offers.append(
            offerButton("Loads once fitted on " + fitted.date, async () => {
                chooseDate(fitted.date);
                await fit();
            })
        );
    }
    if (!loads && !(fitted && fitEnabled)) offers.append("It loads on none of the coming " + days.length + " days.");
}

// ---- Run and Stop.
let running = null;

const output = createOutput({
    pane: $("output"),
    note: $("output-note"),
    copyButton: $("copy-output"),
    downloadButton: $("download-output"),
    onCopied: setStatus,
});

function setRunning(isRunning) {
    $("run").disabled = isRunning;
    $("trace").disabled = isRunning;
    $("stop").disabled = !isRunning;
}

// The first run-time message that the traced run wrote, as FILE:LINE: the
// run names the file and line the instruction was written on.
function runTimeErrorPlace(stderr) {
    const found = /^(.*?):(\d+):\d+: /m.exec(stderr);
    return found ? found[1] + ":" + found[2] : null;
}

// Run, and Trace with a reader of the trace: the output, the input and
// the verdict are the same.
async function run(reader = null) {
    withdrawUndo();
    if (running) return;
    if (!chosenDate()) {
        setStatus(kNoDay);
        return;
    }
    closeTrace();
    const ranVersion = version;
    const how = reader ? { trace: kTraceLimit } : { traceErrors: true };
    const request = { ...programRequest(), stdin: encoder.encode($("stdin").value), ...how };
    const check = checkNow();
    output.start();
    setStatus(reader ? "tracing…" : "running…");
    setRunning(true);
    const id = { reader };
    running = id;
    const result = await tools.run(request, (bytes) => output.bytes(bytes), reader ? reader.add : undefined);
    if (running !== id) return;
    output.finish(result.failure ? "The run crashed: " + result.failure : "");
    const checked = await check;
    if (running !== id) return;
    running = null;
    setRunning(false);
    runVerdictVersion = ranVersion;
    const place = reader ? failurePlace(reader.trace) : runTimeErrorPlace(result.stderr);
    if (reader) openTrace(reader.finish(), false);
    if (checked && checked.version === ranVersion && errorsOf(checked) > 0) setStatus(checkVerdict(checked));
    else if (place) setStatus("run-time error at " + place);
    else if (reader) setStatus("traced " + plural(reader.trace.steps.length, "step") + " in " + ms(result));
    else setStatus("ran in " + ms(result));
}

const ms = (result) => result.ms.toFixed(1) + " ms";

const trace = () => run(createTraceReader());

function stop() {
    withdrawUndo();
    if (!running) return;
    const { reader } = running;
    running = null;
    tools.stopRun();
    output.finish("Stopped: the output ends where the run was stopped.");
    if (reader) openTrace(reader.finish(), true);
    runVerdictVersion = version;
    setStatus("stopped");
    setRunning(false);
}

// ---- Watching a traced run: each step shown marks its line in the tab
// of the file it was written in, which is chosen for it.
const tracePanel = createTracePanel({ onStep: showTracedLine });
let tracedFile = -1;

function markTracedLine(index, line) {
    if (index < 0 || index >= files.length) return;
    changeFile(index, editor.tracing(stateOf(index), line, index === current && line !== null));
}

function showTracedLine(step) {
    const index = files.findIndex((file) => file.name === step.file);
    if (tracedFile !== index) markTracedLine(tracedFile, null);
    tracedFile = index;
    if (index < 0) return;
    if (index !== current) selectFile(index);
    markTracedLine(index, step.line);
}

// The place of the first step that failed, as the editor counts.
function failurePlace(shown) {
    const failed = firstFailure(shown);
    return failed < 0 ? null : describeStep(shown, failed).where;
}

function traceNote(shown, stopped) {
    const parts = [];
    const limit = kTraceLimit.toLocaleString("en");
    if (shown.cut) parts.push("The trace was cut: only the first " + limit + " steps are kept.");
    if (shown.more !== null) parts.push(plural(shown.more, "more instruction") + " ran after them.");
    if (stopped) parts.push("The run was stopped; the trace ends there.");
    return parts.join(" ");
}

function openTrace(shown, stopped) {
    tracePanel.open(shown, traceNote(shown, stopped));
}

function closeTrace() {
    if (!tracePanel.isOpen()) return;
    tracePanel.close();
    markTracedLine(tracedFile, null);
    tracedFile = -1;
}

// ---- Fit to this day, where the build has glommerax-fit: the program is
// replaced, as one step that Undo takes back, by one that loads on the
// chosen day, and the lines that changed are shown.
let fitEnabled = false;

async function fit() {
    const date = chosenDate();
    if (!date) {
        setStatus(kNoDay);
        return;
    }
    const request = programRequest();
    const result = await tools.fit(request);
    if (result.status !== 0 || result.failure) {
        output.show("Not fitted to " + date + ": " + (result.failure || result.stderr));
        return;
    }
    const before = textOf(0);
    const after = decodeAll(result.stdout);
    output.show(describeFit(date, before, after));
    if (current !== 0) selectFile(0);
    changeFile(0, editor.replacing(stateOf(0), after, "input.fit"));
    if (before !== after) setStatus("fitted to " + date + "; Undo takes it back");
}

async function offerFitting() {
    const answer = await tools.available();
    if (!answer.tools || !answer.tools.includes("fit")) return;
    fitEnabled = true;
    const button = $("fit");
    button.disabled = false;
    button.title = "Replace the program by one that loads on the chosen day (Undo takes it back)";
    button.addEventListener("click", fit);
}

// ---- The shipped examples, each with the day it is shown on and its
// sample input, and with the files that it includes in tabs of their own.
// The first tab keeps its name: the example's text replaces its own as one
// step that Undo takes back, and the offer beside the status takes back
// the whole opening.
let examples = [];

async function loadExamples() {
    examples = await (await fetch("examples/index.json")).json();
    const menu = $("examples");
    for (const example of examples) {
        const option = document.createElement("option");
        option.value = example.name;
        option.textContent = example.name;
        menu.append(option);
    }
    menu.addEventListener("change", () => {
        if (menu.value) loadExample(menu.value);
    });
}

async function fetchText(path) {
    const response = await fetch(path);
    return response.ok ? response.text() : null;
}

function includedNames(text) {
    return [...text.matchAll(/^##<\s*(\S+)/gm)].map(([, path]) => path.replace(/\.$/, "").replace(/\\\./g, "."));
}

// Every file of an example is fetched before any of it is shown, so that
// opening it is one step.
async function fetchExample(name) {
    const text = await fetchText("examples/" + name);
    if (text === null) return null;
    const included = [];
    for (const includedName of includedNames(text)) {
        const includedText = await fetchText("examples/" + includedName);
        if (includedText !== null) included.push({ name: includedName, text: includedText });
    }
    return { ...examples.find((entry) => entry.name === name), name, text, included };
}

// Opened from the menu, an example can be taken back whole (see
// offerUndo); the one the page starts with replaces nothing.
async function loadExample(name, undoable = true) {
    const example = await fetchExample(name);
    if (!example) return;
    closeTrace();
    const before = undoable ? snapshot() : null;
    if (current !== 0) selectFile(0);
    changeFile(0, editor.replacing(stateOf(0), example.text, "input.example"));
    for (const included of example.included) {
        const index = files.findIndex((file) => file.name === included.name);
        if (index >= 0) changeFile(index, editor.replacing(stateOf(index), included.text, "input.example"));
        else files.push({ name: included.name, state: editor.newState(included.text) });
    }
    showTabs();
    $("stdin").value = example.stdin ?? "";
    $("environment").value = example.environment ?? "";
    $("examples").value = name;
    workspaceChanged();
    setStatus("opened " + name);
    if (before) offerUndo(before, name);
    // The day stays unless the example is rejected on it, or none is
    // chosen; its own day is still part of opening it.
    if (!example.date) {
        if (!chosenDate()) setStatus("opened " + name + "; " + kNoDay);
        return;
    }
    const check = await checkNow();
    if (check && errorsOf(check) === 0) return;
    const standing = before && undoOffer === before;
    chooseDate(example.date);
    if (standing) offerUndo(before, name);
}

// ---- Opening an example replaces more than the first tab's text: the
// input, the environment, maybe the day, and the tabs of its includes. The
// workspace as it was, with each file's editor state and so its undo
// history, is kept, and a button beside the status brings it back until
// the next edit or action.
let undoOffer = null;

function snapshot() {
    return { saved: workspace(), states: files.map((file, index) => stateOf(index)) };
}

function offerUndo(before, name) {
    undoOffer = before;
    const button = $("undo-open");
    button.textContent = "Undo opening " + name;
    button.title = "The files, tabs, input, environment and day as they were before " + name + " was opened";
    button.hidden = false;
}

function withdrawUndo() {
    undoOffer = null;
    $("undo-open").hidden = true;
}

function takeBackOpening() {
    const before = undoOffer;
    if (!before) return;
    open(before.saved, before.states);
    // The menu names no example then, so that each can be chosen again.
    $("examples").value = "";
    workspaceChanged();
    refreshHelp();
    setStatus("the workspace is back as it was");
    editor.view.focus();
}

function newProgram() {
    if (current !== 0) selectFile(0);
    changeFile(0, editor.replacing(stateOf(0), "", "delete.new"));
    setStatus("a new blank program; Undo takes the old one back");
    editor.view.focus();
}

// ---- Keys for the whole page: Ctrl or Cmd with Enter runs, with Shift as
// well traces, Escape stops.
// They are caught before the editor sees them.
window.addEventListener(
    "keydown",
    (event) => {
        if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            event.stopPropagation();
            if (event.shiftKey) trace();
            else run();
        } else if (event.key === "Escape" && running) {
            stop();
        }
    },
    true
);

function share() {
    const link = location.href.replace(/#.*$/, "") + linkFragment(workspace());
    history.replaceState(null, "", link);
    if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    setStatus("the address holds the workspace and the day; it is copied");
}

$("run").addEventListener("click", () => run());
$("trace").addEventListener("click", trace);
$("stop").addEventListener("click", stop);
$("date").addEventListener("change", dateChanged);
$("stdin").addEventListener("input", () => {
    withdrawUndo();
    keepSoon();
});
$("environment").addEventListener("input", workspaceChanged);
$("share").addEventListener("click", share);
$("new").addEventListener("click", newProgram);
$("undo").addEventListener("click", () => {
    editor.undo();
    editor.view.focus();
});
$("undo-open").addEventListener("click", takeBackOpening);
// Any other control used is an action after which the offer is withdrawn.
document.addEventListener(
    "click",
    (event) => {
        if (event.target.closest("button, a") && !event.target.closest("#undo-open")) withdrawUndo();
    },
    true
);
$("add-file").addEventListener("click", askNewFile);
$("rename-file").addEventListener("click", () => renameFile(current));
window.addEventListener("pagehide", () => keep(workspace()));

// A link's workspace takes the place of the one kept; a button brings that
// one back.
function offerOwnWorkspace(own) {
    const button = $("own-workspace");
    button.hidden = false;
    button.addEventListener(
        "click",
        () => {
            button.hidden = true;
            open(own);
            dateChanged();
            setStatus("your own workspace is back");
        },
        { once: true }
    );
}

// ---- Start: a link's workspace, else the one kept, else hello.glx. A
// link's workspace is kept at once and the address let go of it, so that a
// reload shows the work done since.
function start() {
    files.push({ name: "prog.glx", state: editor.newState("") });
    showTabs();
    $("date").value = localDateText(new Date());
    if (location.protocol === "file:") {
        $("served").hidden = false;
        $("run").disabled = true;
        setStatus("this page must be served: see the note below");
        return;
    }
    const own = kept();
    const linked = fromLinkFragment(location.hash);
    const saved = linked || own;
    if (saved) open(saved);
    if (linked) {
        keep(workspace());
        history.replaceState(null, "", location.href.replace(/#.*$/, ""));
        if (own && JSON.stringify(own) !== JSON.stringify(workspace())) offerOwnWorkspace(own);
    }
    offerFitting();
    refreshHelp();
    loadExamples().then(() => {
        if (!saved) return loadExample("hello.glx", false);
        workspaceChanged();
    });
}

start();

// For tests and the curious.
window.glommeraxPlayground = {
    files,
    editor,
    textOf,
    current: () => current,
    setText: (text) => changeFile(current, editor.replacing(stateOf(current), text, "input.replace")),
    workspace,
    addFile,
    selectFile,
    run,
    trace,
    stop,
    tracePanel,
    // The trace of the run under way, as far as it has come.
    tracing: () => (running && running.reader ? running.reader.trace : null),
    version: () => version,
};

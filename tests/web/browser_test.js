// The playground in a real browser: the system's chromium, headless, driven
// by puppeteer-core, against the built page served on 127.0.0.1 by this
// process. Each scenario saves a screenshot into the build tree.
//   node browser_test.js WEB_DIR SOURCE_DIR SCREENSHOT_DIR SCENARIO
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { readFixture, compareWithFixture, discoverFixtures, kWithoutCounterpart } = require("./fixtures.js");
const { kDeepPrograms, judgeDeepRun } = require("./deep_programs.js");
const { editorScenarios } = require("./editor_scenarios.js");
const { traceScenarios } = require("./trace_scenarios.js");

const [webDir, sourceDir, screenshotDir, scenarioName] = process.argv.slice(2);

// ---- A static server for the page, on the loopback address only.
const kTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".css": "text/css",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".glx": "text/plain; charset=utf-8",
    ".png": "image/png",
};

// A file's compressed copy is sent where the browser accepts it, as a
// server set up as the README says sends it, so that the copies the build
// writes are what the page runs from.
function startServer(root) {
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        const file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
        const target = file.endsWith(path.sep) ? path.join(file, "index.html") : file;
        if (!target.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(target) || !fs.statSync(target).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        const headers = { "Content-Type": kTypes[path.extname(target)] || "application/octet-stream" };
        const compressed = target + ".gz";
        if (/\bgzip\b/.test(request.headers["accept-encoding"] || "") && fs.existsSync(compressed)) {
            response.writeHead(200, { ...headers, "Content-Encoding": "gzip" });
            response.end(fs.readFileSync(compressed));
            return;
        }
        response.writeHead(200, headers);
        response.end(fs.readFileSync(target));
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- The system's browser: a setting names it, or it is found on PATH.
function browserPath() {
    if (process.env.GLOMMERAX_CHROMIUM) return process.env.GLOMMERAX_CHROMIUM;
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", "command -v " + name], { encoding: "utf8" }).trim();
        } catch (error) {
            // not this one
        }
    }
    throw new Error("no chromium on PATH; set GLOMMERAX_CHROMIUM (bash .ci/install-web-deps installs it)");
}

async function launchBrowser(profile) {
    const args = [
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--user-data-dir=" + profile,
    ];
    // The sandbox cannot start as root; anyone else keeps it.
    if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
    // The browser's home is the temporary profile too, so that nothing it
    // keeps (certificate stores, font caches) lands in the user's home.
    const env = { ...process.env, HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile, XDG_DATA_HOME: profile };
    return puppeteer.launch({ executablePath: browserPath(), headless: false, args, userDataDir: profile, env });
}

// ---- Helpers on the page.
async function waitForStatus(page, pattern, timeout = 20000) {
    await page.waitForFunction(
        (source) => new RegExp(source).test(document.getElementById("status").textContent),
        { timeout },
        pattern.source
    );
}

async function outputText(page) {
    return page.$eval("#output", (element) => element.textContent);
}

// Replaces the text of the tab shown, as one change of its editor.
async function setEditorText(page, text) {
    await page.evaluate((value) => window.glommeraxPlayground.setText(value), text);
}

async function editorText(page, index = 0) {
    return page.evaluate((index) => window.glommeraxPlayground.textOf(index), index);
}

async function setDate(page, date) {
    await page.$eval(
        "#date",
        (element, value) => {
            element.value = value;
            element.dispatchEvent(new Event("change"));
        },
        date
    );
}

async function runAndWait(page) {
    await page.click("#run");
    await waitForStatus(page, /^ran in \d+(\.\d+)? ms$/);
}

function check(condition, message) {
    if (!condition) throw new Error(message);
}

function equalOrExplain(actual, expected, what) {
    check(actual === expected, what + ":\n  got:      " + JSON.stringify(actual) + "\n  expected: " + JSON.stringify(expected));
}

async function openPage(browser, base, fragment = "", viewport = { width: 1280, height: 860 }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const problems = [];
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("console", (message) => {
        if (message.type() === "error") problems.push("console: " + message.text());
    });
    await page.goto(base + "/index.html" + fragment);
    // The menu is filled and the day's report shown once the page is ready.
    await page.waitForFunction(() => document.getElementById("help").textContent.length > 0, { timeout: 20000 });
    page.problems = problems;
    return page;
}

// Runs a request in a worker of the page's own, as the page does, and
// answers the run's result with its output collected.
async function runInPageWorker(page, request) {
    const answer = await page.evaluate(async (request) => {
        request.files = request.files.map((file) => (file.folder ? file : { ...file, bytes: new Uint8Array(file.bytes) }));
        request.stdin = new Uint8Array(request.stdin || []);
        const worker = new Worker("worker.js");
        const chunks = [];
        const done = await new Promise((resolve) => {
            worker.onmessage = (event) => {
                if (event.data.kind === "output") chunks.push(...event.data.bytes);
                else resolve(event.data);
            };
            worker.postMessage({ ...request, id: 1 });
        });
        worker.terminate();
        const files = {};
        for (const [fileName, bytes] of Object.entries(done.files || {})) files[fileName] = bytes ? Array.from(bytes) : null;
        return { status: done.status, failure: done.failure, stderr: done.stderr, stdout: chunks, files };
    }, request);
    answer.stdout = new Uint8Array(answer.stdout);
    for (const fileName of Object.keys(answer.files)) {
        if (answer.files[fileName]) answer.files[fileName] = new Uint8Array(answer.files[fileName]);
    }
    return answer;
}

// ---- The scenarios.
const kHello = "Hello, world!\n";

const scenarios = {
    async "hello-from-the-menu"(browser, base) {
        const page = await openPage(browser, base);
        // The day is the browser's local date unless another is chosen; the
        // run itself takes place on a fixed day.
        // A load just before midnight may have shown the day before.
        const [shown, today, minuteAgo] = await page.evaluate(() => {
            const pad = (n) => String(n).padStart(2, "0");
            const day = (date) => date.getFullYear() + "-" + pad(date.getMonth() + 1) + "-" + pad(date.getDate());
            return [document.getElementById("date").value, day(new Date()), day(new Date(Date.now() - 60000))];
        });
        check(shown === today || shown === minuteAgo, "the page starts on " + shown + ", not on the local date " + today);
        await setDate(page, "2024-01-01");
        await page.select("#examples", "hello.glx");
        await page.waitForFunction(() => window.glommeraxPlayground.textOf(0).includes("Hello, world!"));
        await runAndWait(page);
        equalOrExplain(await outputText(page), kHello, "the output pane");
        // The README's picture of the page, once the coming days are shown.
        await page.waitForSelector("#days:not(.stale) .day", { timeout: 20000 });
        await page.setViewport({ width: 1280, height: 800 });
        fs.mkdirSync(screenshotDir, { recursive: true });
        await page.screenshot({ path: path.join(screenshotDir, "playground.png") });
        return page;
    },

    async "stop-an-endless-loop"(browser, base) {
        const page = await openPage(browser, base);
        // A GOTO day; a jump to a line that nobody has starts the program
        // again, for ever.
        await setDate(page, "2020-04-05");
        await setEditorText(page, "GOTO 0\n");
        await page.click("#run");
        await waitForStatus(page, /^running/);
        await new Promise((resolve) => setTimeout(resolve, 700));
        const stillRunning = await page.$eval("#status", (element) => element.textContent);
        check(stillRunning.startsWith("running"), "the endless loop ended by itself: " + stillRunning);
        // The page answers while the program runs.
        const answered = await page.evaluate(() => 6 * 7);
        check(answered === 42, "the page did not answer while the program ran");
        await page.click("#stop");
        await waitForStatus(page, /^stopped$/);
        await setEditorText(page, fs.readFileSync(path.join(sourceDir, "examples", "hello.glx"), "utf8"));
        await runAndWait(page);
        equalOrExplain(await outputText(page), kHello, "the output of the run after Stop");
        return page;
    },

    async "a-stopped-run-keeps-what-it-wrote"(browser, base) {
        const page = await openPage(browser, base);
        // A GOTO day, on which a GOTO goes on after the line it names: the
        // third line jumps to itself for ever, after one line of output.
        await setDate(page, "2020-04-05");
        await setEditorText(page, "WRITE CHAR 72\nWRITE CHAR 10\nGOTO 2\n");
        await page.click("#run");
        await waitForStatus(page, /^running/);
        // The line is shown while the program runs on, not only at its end.
        await page.waitForFunction(() => document.getElementById("output").textContent === "H\n", { timeout: 20000 });
        await page.click("#stop");
        await waitForStatus(page, /^stopped$/);
        equalOrExplain(await outputText(page), "H\n", "the output after Stop");
        const note = await page.$eval("#output-note", (element) => element.textContent);
        equalOrExplain(note, "Stopped: the output ends where the run was stopped.", "the note under the output");
        return page;
    },

    async "help-of-27-january-2001"(browser, base) {
        const page = await openPage(browser, base);
        const expected = fs.readFileSync(path.join(sourceDir, "tests", "web", "expected", "help-2001-01-27"), "utf8");
        await setDate(page, "2001-01-27");
        await page.waitForFunction(
            (text) => document.getElementById("help").textContent === text,
            { timeout: 20000 },
            expected
        ).catch(() => {});
        equalOrExplain(await page.$eval("#help", (element) => element.textContent), expected, "the HELP report");
        // The coming days start on the chosen day.
        await page.waitForFunction(() => document.getElementById("days").textContent.startsWith("2001-01-27 Sat"), {
            timeout: 20000,
        });
        const days = await page.$eval("#days", (element) => element.textContent);
        // One line for each of the 30 days, whatever else glommerax-days says.
        const dated = days.split("\n").filter((line) => /^\d{4}-\d\d-\d\d /.test(line));
        check(dated.length === 30, "not 30 days: " + days);
        check(dated[29].startsWith("2001-02-25 Sun"), "the 30th day is not 25 February 2001: " + dated[29]);
        return page;
    },

    async "include-from-a-second-tab"(browser, base) {
        const page = await openPage(browser, base);
        await setDate(page, "2024-01-01");
        page.on("dialog", (dialog) => dialog.accept("twice.glx"));
        await page.click("#add-file");
        await page.waitForFunction(() => document.querySelectorAll("#tabs [role=tab]").length === 2);
        await setEditorText(page, "##:DOUBLE MUL 2 WITH #0\nCOPY 21 TO CELL 1\n");
        await page.click("#tabs [data-index='0']");
        await setEditorText(page, "##<twice\\.glx.\nDOUBLE(CELL 1)\nWRITE INTEGER CELL 1\n");
        await runAndWait(page);
        equalOrExplain(await outputText(page), "42 ", "the output of the program with an include");
        return page;
    },

    async "shared-link-restores-the-program"(browser, base) {
        const first = await openPage(browser, base);
        await setDate(first, "2024-01-01");
        const program = "READ CHAR CELL 1\nWRITE CHAR CELL 1\nWRITE CHAR 10\n";
        await setEditorText(first, program);
        await first.$eval("#stdin", (element) => {
            element.value = "Z";
            element.dispatchEvent(new Event("input"));
        });
        await first.click("#share");
        const link = await first.evaluate(() => location.href);
        check(link.includes("#"), "the address holds no fragment: " + link);
        await first.close();
        const page = await openPage(browser, base, link.slice(link.indexOf("#")));
        equalOrExplain(await editorText(page), program, "the restored program");
        equalOrExplain(await page.$eval("#stdin", (element) => element.value), "Z", "the restored input");
        await setDate(page, "2024-01-01");
        await runAndWait(page);
        equalOrExplain(await outputText(page), "Z\n", "the output of the restored program");
        return page;
    },

    // Where the build has glommerax-fit: a program whose name is too short
    // for the day is fitted to it, and then loads and runs.
    async "fit-to-this-day"(browser, base) {
        const page = await openPage(browser, base);
        const folder = path.join(sourceDir, "tests", "programs", "load", "name-too-short-for-the-day");
        await setDate(page, "2001-01-27");
        await setEditorText(page, fs.readFileSync(path.join(folder, "prog.glx"), "latin1"));
        await page.waitForFunction(() => !document.getElementById("fit").disabled, { timeout: 20000 });
        await page.click("#run");
        await waitForStatus(page, /^rejected on 2001-01-27: \d+ errors?$/);
        const before = await outputText(page);
        check(before.includes("UNABLE TO READ FILE"), "the program loads before it is fitted: " + before);
        await page.click("#fit");
        await page.waitForFunction(() => /^Fitted to 2001-01-27, /.test(document.getElementById("output").textContent), {
            timeout: 20000,
        });
        await runAndWait(page);
        const after = await outputText(page);
        check(!after.includes("UNABLE TO READ FILE"), "the fitted program does not load: " + after);
        return page;
    },

    // The browser's worker has the smallest stack of all; deep recursion
    // ends there with its message too.
    async "deep-recursion-ends-with-its-message"(browser, base) {
        const page = await openPage(browser, base);
        const failures = [];
        for (const row of kDeepPrograms) {
            const request = {
                kind: "run",
                date: row.date,
                main: "prog.glx",
                files: [{ name: "prog.glx", bytes: Array.from(Buffer.from(row.program, "latin1")) }],
            };
            const problem = judgeDeepRun(row, await runInPageWorker(page, request));
            if (problem) failures.push(row.name + ": " + problem);
        }
        check(failures.length === 0, failures.join("\n"));
        return page;
    },

    // Every program fixture through the page's own worker, compared here
    // byte for byte with what the console prints.
    async "every-fixture-in-the-page-worker"(browser, base) {
        const page = await openPage(browser, base);
        const failures = [];
        let passed = 0;
        for (const folder of discoverFixtures(path.join(sourceDir, "tests", "programs"))) {
            const name = path.relative(path.join(sourceDir, "tests", "programs"), folder);
            if (kWithoutCounterpart.has(name)) continue;
            const { run, expected, problem } = readFixture(folder, sourceDir);
            if (problem) {
                failures.push(name + ": " + problem);
                continue;
            }
            const request = {
                ...run,
                kind: "run",
                files: run.files.map((file) => (file.folder ? file : { name: file.name, bytes: Array.from(file.bytes) })),
                stdin: Array.from(run.stdin),
            };
            const answer = await runInPageWorker(page, request);
            const problems = compareWithFixture(expected, answer);
            if (problems.length === 0) ++passed;
            else failures.push(name + ":\n  " + problems.join("\n  "));
        }
        console.log(passed + " fixtures matched in the browser");
        check(failures.length === 0, failures.length + " fixtures differ in the browser:\n" + failures.join("\n"));
        check(passed > 0, "no fixture ran");
        return page;
    },
};

const helpers = {
    openPage,
    setDate,
    setEditorText,
    editorText,
    waitForStatus,
    runAndWait,
    outputText,
    check,
    equalOrExplain,
    sourceDir,
    webDir,
    screenshotDir,
};
Object.assign(scenarios, editorScenarios(helpers), traceScenarios(helpers));

async function main() {
    const scenario = scenarios[scenarioName];
    if (!scenario) throw new Error("unknown scenario " + scenarioName + "; known: " + Object.keys(scenarios).join(", "));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "glommerax-browser-"));
    const server = await startServer(path.resolve(webDir));
    const base = "http://127.0.0.1:" + server.address().port;
    let browser = null;
    try {
        browser = await launchBrowser(profile);
        fs.mkdirSync(screenshotDir, { recursive: true });
        const page = await scenario(browser, base);
        await page.screenshot({ path: path.join(screenshotDir, scenarioName + ".png") });
        check(page.problems.length === 0, "the page reported errors: " + page.problems.join("; "));
        console.log("passed: " + scenarioName);
    } finally {
        if (browser) await browser.close();
        server.close();
        // rmSync removes a symbolic link itself, never what it points to.
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error("FAILED: " + scenarioName + ": " + (error && error.stack ? error.stack : error));
    process.exitCode = 1;
});

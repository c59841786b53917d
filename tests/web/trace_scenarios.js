// Watching a run in the system's headless chromium: Trace runs the program,
// and the steps move the marked line through the editor's own lines, into
// a second tab that the program includes, with the cells each step changed;
// a trace past its limit, or stopped, says so.
"use strict";

const path = require("path");
const { kPhone, checkPhoneLayout } = require("./editor_scenarios.js");

function traceScenarios(h) {
    const { openPage, setDate, setEditorText, waitForStatus, outputText, check, equalOrExplain } = h;

    // A jump goes on after the line it names: GOTO 1 at the second line,
    // GOTO 50 at the included file's second line and GOTO 22 at the fifth.
    const kProgram = "COPY 0 TO CELL 1\nLINE 20: ADD 1 TO CELL 1\nIF CELL 1 < 2 THEN GOTO 1\nGOTO 50\nWRITE CHAR 10\nSTOP\n##<lib\\.glx.\n";
    const kLibrary = "LINE 50: STOP\nWRITE INTEGER CELL 1\nGOTO 22\n";
    // The steps: the tab, its line, and the table's rows.
    const kSteps = [
        [0, 1, [["cell 1", "0"]]],
        [0, 2, [["cell 1", "1"]]],
        [0, 3, [["goes on at", "prog.glx:2"]]],
        [0, 2, [["cell 1", "2"]]],
        [0, 3, []],
        [0, 4, [["goes on at", "lib.glx:2"]]],
        [1, 2, []],
        [1, 3, [["goes on at", "prog.glx:5"]]],
        [0, 5, []],
        [0, 6, []],
    ];

    // What the page shows of the step: the tab chosen, the editor line the
    // mark stands beside in the gutter, whether it is in sight, and the
    // table's rows.
    async function shownStep(page) {
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        return page.evaluate(() => {
            const mark = document.querySelector(".gx-trace-line");
            const scroller = document.querySelector(".cm-scroller").getBoundingClientRect();
            let line = null;
            let inSight = false;
            if (mark) {
                const rect = mark.getBoundingClientRect();
                const numbers = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")];
                const beside = numbers.find((element) => Math.abs(element.getBoundingClientRect().top - rect.top) < 4);
                line = beside ? Number(beside.textContent) : null;
                inSight = rect.top >= scroller.top - 1 && rect.bottom <= scroller.bottom + 1;
            }
            const rows = [...document.querySelectorAll("#trace-changes tr")]
                .map((row) => [...row.cells].map((cell) => cell.textContent))
                .filter((cells) => cells.length === 2);
            return {
                tab: window.glommeraxPlayground.current(),
                line,
                inSight,
                marks: document.querySelectorAll(".gx-trace-line").length,
                rows,
                count: document.getElementById("trace-count").textContent,
            };
        });
    }

    async function expectStep(page, index, how) {
        const [tab, line, rows] = kSteps[index];
        const shown = await shownStep(page);
        const what = "step " + (index + 1) + " after " + how;
        equalOrExplain(shown.count, "Step " + (index + 1) + " of " + kSteps.length, what + ": the count");
        equalOrExplain(shown.tab, tab, what + ": the tab shown");
        equalOrExplain(shown.line, line, what + ": the marked line");
        equalOrExplain(shown.marks, 1, what + ": the lines marked");
        check(shown.inSight, what + ": the marked line is out of sight");
        equalOrExplain(JSON.stringify(shown.rows), JSON.stringify(rows), what + ": the changes");
    }

    async function press(page, key, times = 1) {
        for (let i = 0; i < times; ++i) await page.keyboard.press(key);
    }

    // The reader of the trace under way, as the page has it now.
    const traceSoFar = (page) =>
        page.evaluate(() => {
            const { tracing } = window.glommeraxPlayground;
            const trace = tracing();
            return trace ? { steps: trace.steps.length, cut: trace.cut } : null;
        });

    return {
        async "trace-steps-through-a-goto-loop-and-its-included-file"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2024-02-22");
            page.on("dialog", (dialog) => dialog.accept("lib.glx"));
            await page.click("#add-file");
            await page.waitForFunction(() => document.querySelectorAll("#tabs [role=tab]").length === 2);
            await setEditorText(page, kLibrary);
            await page.click("#tabs [data-index='0']");
            await setEditorText(page, kProgram);
            await page.click("#trace");
            await waitForStatus(page, /^traced 10 steps in \d+(\.\d+)? ms$/);
            equalOrExplain(await outputText(page), "2 \n", "the output of the traced run");
            await expectStep(page, 0, "Trace");
            // The buttons, forward and back.
            await page.click("#trace-forward");
            await expectStep(page, 1, "Forward");
            await page.click("#trace-forward");
            await expectStep(page, 2, "Forward twice");
            await page.click("#trace-forward");
            await expectStep(page, 3, "Forward three times");
            await page.click("#trace-back");
            await expectStep(page, 2, "Back");
            // The keys on the focused panel: into the included file's tab
            // and back.
            await page.focus("#trace-forward");
            await press(page, "ArrowRight", 4);
            await expectStep(page, 6, "four right arrows");
            await press(page, "ArrowRight");
            await expectStep(page, 7, "five right arrows");
            await press(page, "ArrowLeft", 2);
            await expectStep(page, 5, "two left arrows");
            await press(page, "End");
            await expectStep(page, 9, "End");
            await press(page, "Home");
            await expectStep(page, 0, "Home");
            // The slider, by its own keys.
            await page.focus("#trace-step");
            await press(page, "ArrowRight", 6);
            await expectStep(page, 6, "the slider moved six steps");
            await page.screenshot({ path: path.join(h.screenshotDir, "trace.png") });
            // At a phone's width the panel fits too, and steps on. (A
            // viewport made a phone's would reload the page.)
            await page.setViewport({ width: kPhone.width, height: kPhone.height });
            await page.click("#trace-forward");
            await expectStep(page, 7, "Forward at 390 pixels");
            await checkPhoneLayout(page, check);
            await page.$eval("#editor", (editor) => editor.scrollIntoView());
            await page.screenshot({ path: path.join(h.screenshotDir, "trace-phone.png") });
            // A change to the file shown ends the trace and its mark.
            await setEditorText(page, kLibrary + "STOP\n");
            const after = await shownStep(page);
            equalOrExplain(after.marks, 0, "the lines marked after a change");
            check(await page.$eval("#trace-box", (box) => box.hidden), "the trace is still shown after a change");
            // A program rejected on the day is traced as it is run: no step.
            await page.click("#tabs [data-index='0']");
            await setEditorText(page, "wrte char 5\n");
            await page.click("#trace");
            await waitForStatus(page, /^rejected on 2024-02-22: 1 error$/);
            const note = await page.$eval("#trace-note", (element) => element.textContent);
            equalOrExplain(note, "No instruction ran.", "the note of a rejected program's trace");
            check(await page.$eval("#trace-steps", (steps) => steps.hidden), "a trace without steps shows steps");
            return page;
        },

        async "a-trace-past-100000-steps-says-it-was-cut"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2024-02-22");
            // 400,002 instructions: a test and an ADD each pass, the last test and the WRITE.
            await setEditorText(page, "WHILE CELL 1 < 200000 DO ADD 1 TO CELL 1\nWRITE INTEGER CELL 1\n");
            await page.click("#trace");
            await waitForStatus(page, /^traced 100000 steps in /, 120000);
            console.log("400,002 instructions " + (await page.$eval("#status", (element) => element.textContent)));
            equalOrExplain(await outputText(page), "200000 ", "the output of the cut trace");
            let note = await page.$eval("#trace-note", (element) => element.textContent);
            check(/^The trace was cut: only the first 100,000 steps are kept\. 300002 more instructions ran after them\.$/.test(note), "the note: " + note);
            equalOrExplain((await shownStep(page)).count, "Step 1 of 100000", "the steps kept");
            await page.click("#trace-last");
            const last = await shownStep(page);
            equalOrExplain(last.count, "Step 100000 of 100000", "the last step kept");
            equalOrExplain(JSON.stringify(last.rows), JSON.stringify([["cell 1", "50000"]]), "the changes of the last step kept");
            // A run that never ends: once the trace is cut, Stop keeps every
            // step of it.
            await page.screenshot({ path: path.join(h.screenshotDir, "trace-cut.png") });
            await setEditorText(page, "ADD 1 TO CELL 1\nGOTO 0\n");
            // Ctrl+Shift+Enter traces, as Ctrl+Enter runs.
            await page.keyboard.down("Control");
            await page.keyboard.down("Shift");
            await page.keyboard.press("Enter");
            await page.keyboard.up("Shift");
            await page.keyboard.up("Control");
            await waitForStatus(page, /^tracing/);
            await page.waitForFunction(() => (window.glommeraxPlayground.tracing() || {}).cut === true, { timeout: 120000, polling: 100 });
            equalOrExplain(JSON.stringify(await traceSoFar(page)), '{"steps":100000,"cut":true}', "the trace when it was cut");
            await page.click("#stop");
            await waitForStatus(page, /^stopped$/);
            note = await page.$eval("#trace-note", (element) => element.textContent);
            check(/^The trace was cut: only the first 100,000 steps are kept\. The run was stopped; the trace ends there\.$/.test(note), "the note after Stop: " + note);
            equalOrExplain((await shownStep(page)).count, "Step 1 of 100000", "the steps kept after Stop");
            return page;
        },
    };
}

module.exports = { traceScenarios };

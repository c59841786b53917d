// The page as a user works in it, in the system's headless chromium: the
// editor kept in step while typing and scrolling, problems marked at their
// editor line, the workspace kept in links and across reloads, the phone
// width, the keys, the colours' contrast in both themes, and undo. Each
// scenario answers the page whose screenshot is kept.
"use strict";

const fs = require("fs");
const path = require("path");

const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

function editorScenarios(h) {
    const { openPage, setDate, setEditorText, editorText, waitForStatus, runAndWait, outputText, check, equalOrExplain } = h;

    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

    // Where the caret, the line it is on and that line's number stand on the
    // screen, and what the scroller shows.
    // A click on what a list holds now: the lists of days, offers and tabs
    // are made anew when an answer comes, which may be between finding an
    // element and clicking it, so the click is made inside the page.
    async function clickListed(page, selector) {
        const clicked = await page.evaluate((wanted) => {
            const element = document.querySelector(wanted);
            if (element) element.click();
            return element !== null;
        }, selector);
        check(clicked, "nothing to click: " + selector);
    }

    async function caretPlaces(page) {
        // The editor draws its caret in the frame after a change.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        return page.evaluate(() => {
            const { view } = window.glommeraxPlayground.editor;
            const head = view.state.selection.main.head;
            const line = view.state.doc.lineAt(head);
            const rect = (element) => {
                if (!element) return null;
                const { top, bottom, left, right } = element.getBoundingClientRect();
                return { top, bottom, left, right };
            };
            const number = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")].find(
                (element) => element.textContent === String(line.number)
            );
            return {
                number: line.number,
                text: line.text,
                caret: rect(document.querySelector(".cm-cursor-primary")),
                activeLine: rect(document.querySelector(".cm-activeLine")),
                activeLineText: (document.querySelector(".cm-activeLine") || {}).textContent,
                gutterNumber: rect(number),
                scroller: rect(document.querySelector(".cm-scroller")),
                content: rect(document.querySelector(".cm-content")),
                focused: document.activeElement === view.contentDOM,
            };
        });
    }

    // The caret, the text of its line and the line's number stand on one
    // row inside the visible part of the editor.
    function checkInStep(places, what) {
        const { caret, activeLine, gutterNumber, scroller } = places;
        check(caret && activeLine && gutterNumber, what + ": no caret, line or number shown: " + JSON.stringify(places));
        check(Math.abs(caret.top - activeLine.top) < 4, what + ": the caret is not on its line: " + JSON.stringify(places));
        check(Math.abs(gutterNumber.top - activeLine.top) < 4, what + ": the number is not beside its line: " + JSON.stringify(places));
        check(caret.top >= scroller.top - 1 && caret.bottom <= scroller.bottom + 1, what + ": the caret is scrolled out of sight vertically");
        check(caret.left >= scroller.left && caret.left <= scroller.right, what + ": the caret is scrolled out of sight sideways: " + JSON.stringify(places));
        equalOrExplain(places.activeLineText, places.text, what + ": the line shown at the caret");
    }

    async function focusEditor(page) {
        await page.click(".cm-content");
        await page.waitForFunction(() => document.activeElement === window.glommeraxPlayground.editor.view.contentDOM);
    }

    async function typeInEditor(page, text) {
        await focusEditor(page);
        await page.keyboard.type(text);
    }

    async function pressWithControl(page, key) {
        await page.keyboard.down("Control");
        await page.keyboard.press(key);
        await page.keyboard.up("Control");
    }

    // The editor line that an element of the editor's gutters stands beside.
    async function lineBeside(page, selector) {
        return page.evaluate((selector) => {
            const marker = document.querySelector(selector);
            if (!marker) return null;
            const top = marker.getBoundingClientRect().top;
            const numbers = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")];
            const beside = numbers.find((element) => Math.abs(element.getBoundingClientRect().top - top) < 4);
            return beside ? Number(beside.textContent) : null;
        }, selector);
    }

    const numberedLines = (count) => Array.from({ length: count }, (_, i) => "WRITE INTEGER " + (i + 1)).join("\n") + "\n";

    // A mistake on editor line 7, after a label that makes the interpreter
    // count it as line 205.
    const kMistakeAfterLabel = "WRITE CHAR 72\nLINE 200: WRITE CHAR 10\n" + "WRITE CHAR 10\n".repeat(4) + "wrte char 5\n";

    async function waitForProblems(page) {
        await page.waitForFunction(() => document.querySelectorAll("#problems .problem").length > 0, { timeout: 20000 });
        return page.$$eval("#problems .problem", (buttons) => buttons.map((button) => button.textContent));
    }

    async function dateShown(page) {
        return page.$eval("#date", (element) => element.value);
    }

    const workspaceShown = (page) => page.evaluate(() => JSON.stringify(window.glommeraxPlayground.workspace()));
    const offerShown = (page) => page.$eval("#undo-open", (button) => !button.hidden);

    // Picks an example from the menu and waits for the offer to take it
    // back, and for the day the example chooses when one is given.
    async function openExample(page, name, date = null) {
        await page.select("#examples", name);
        await page.waitForFunction(
            (date) => !document.getElementById("undo-open").hidden && (!date || document.getElementById("date").value === date),
            { timeout: 20000 },
            date
        );
    }

    return {
        async "typing-200-lines-keeps-caret-text-and-numbers-in-step"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2024-01-01");
            await setEditorText(page, "");
            await focusEditor(page);
            // Each line's text comes as one input, as a keyboard's
            // completion gives it, and then the Enter key.
            for (let i = 1; i <= 200; ++i) {
                await page.keyboard.sendCharacter("STOP " + i);
                await page.keyboard.press("Enter");
            }
            let places = await caretPlaces(page);
            equalOrExplain(places.number, 201, "the caret's line after typing 200 lines");
            checkInStep(places, "after typing 200 lines");
            await page.keyboard.press("ArrowUp");
            places = await caretPlaces(page);
            equalOrExplain(places.text, "STOP 200", "the line above the caret");
            checkInStep(places, "on line 200");
            // Moving the caret up scrolls the text, the numbers with it.
            for (let i = 0; i < 4; ++i) await page.keyboard.press("PageUp");
            places = await caretPlaces(page);
            check(places.number < 150, "four pages up is still line " + places.number);
            checkInStep(places, "four pages up");
            for (let i = 0; i < 20; ++i) await page.keyboard.press("ArrowUp");
            const line = (await caretPlaces(page)).number;
            await page.keyboard.press("End");
            // A long line scrolls sideways with the caret.
            await page.keyboard.sendCharacter(" " + "X".repeat(300));
            places = await caretPlaces(page);
            check(places.text.endsWith("X".repeat(300)), "the long line was not typed: " + places.text);
            equalOrExplain(places.number, line, "the line of the long text");
            checkInStep(places, "at the end of a long line");
            check(places.focused, "the editor lost the focus");
            equalOrExplain((await editorText(page)).split("\n").length, 201, "the number of lines");
            return page;
        },

        async "a-click-after-wheel-scrolling-types-there"(browser, base) {
            const page = await openPage(browser, base);
            await setEditorText(page, numberedLines(200));
            const scroller = await page.$(".cm-scroller");
            const box = await scroller.boundingBox();
            await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
            for (let i = 0; i < 80; ++i) {
                const shown = await page.evaluate(() => {
                    const scroller = document.querySelector(".cm-scroller").getBoundingClientRect();
                    return [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")].some((element) => {
                        const rect = element.getBoundingClientRect();
                        return element.textContent === "150" && rect.top >= scroller.top && rect.bottom <= scroller.bottom;
                    });
                });
                if (shown) break;
                await page.mouse.wheel({ deltaY: 100 });
                await pause(20);
            }
            const target = await page.evaluate(() => {
                const number = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")].find((e) => e.textContent === "150");
                const scroller = document.querySelector(".cm-scroller").getBoundingClientRect();
                const content = document.querySelector(".cm-content").getBoundingClientRect();
                const rect = number.getBoundingClientRect();
                return { x: content.left + 60, y: (rect.top + rect.bottom) / 2, visible: rect.top >= scroller.top && rect.bottom <= scroller.bottom };
            });
            check(target.visible, "line 150 is not in sight after scrolling with the wheel");
            await page.mouse.click(target.x, target.y);
            await page.keyboard.type("ZZ");
            const lines = (await editorText(page)).split("\n");
            check(lines[149].includes("ZZ"), "the click on line 150 typed elsewhere: line 150 is " + JSON.stringify(lines[149]));
            checkInStep(await caretPlaces(page), "after the click on line 150");
            return page;
        },

        async "a-mistake-after-a-label-is-marked-at-its-editor-line"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2024-01-01");
            await setEditorText(page, kMistakeAfterLabel);
            const problems = await waitForProblems(page);
            check(problems[0].startsWith("prog.glx:7:1: error: "), "the problem is not listed at line 7: " + problems.join(" | "));
            await page.waitForSelector(".cm-lint-marker-error");
            equalOrExplain(await lineBeside(page, ".cm-lint-marker-error"), 7, "the line beside the gutter's error mark");
            const underlined = await page.$eval(".cm-lintRange-error", (element) => element.textContent);
            equalOrExplain(underlined, "wrte", "the underlined text");
            await page.click("#run");
            await waitForStatus(page, /^rejected on 2024-01-01: 1 error$/);
            check((await outputText(page)).includes("ERROR in line 205"), "the interpreter's own message is not shown");
            // The listed problem takes the caret to its place. Setting the
            // text checks it again, and the new list may replace the button
            // at any moment: the click is made inside the page, on the
            // button there is then, until the caret stands at its place.
            await setEditorText(page, kMistakeAfterLabel);
            let places = null;
            for (let attempt = 0; attempt < 50; ++attempt) {
                const clicked = await page.evaluate(() => {
                    const button = document.querySelector("#problems .problem");
                    if (button) button.click();
                    return button !== null;
                });
                places = clicked ? await caretPlaces(page) : null;
                if (places && places.number === 7 && places.focused) break;
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
            check(places, "no listed problem to click");
            equalOrExplain(places.number, 7, "the line the problem's button jumps to");
            check(places.focused, "the jump leaves the focus outside the editor");
            return page;
        },

        async "a-rejected-program-offers-the-nearest-days"(browser, base) {
            const page = await openPage(browser, base);
            const folder = path.join(h.sourceDir, "tests", "programs", "load", "name-too-short-for-the-day");
            await setDate(page, "2001-01-27");
            await setEditorText(page, fs.readFileSync(path.join(folder, "prog.glx"), "latin1"));
            await page.waitForSelector("#offers .offer", { timeout: 20000 });
            const offers = await page.$$eval("#offers .offer", (buttons) => buttons.map((button) => button.textContent));
            const loads = offers.map((offer) => /^Loads as written on (\S+)$/.exec(offer)).find(Boolean);
            check(loads, "no day that loads is offered: " + offers.join(" | "));
            // The list's verdict for that day agrees.
            const listed = await page.$eval(`#days .day[data-date="${loads[1]}"]`, (button) => button.textContent);
            check(listed.endsWith("  loads"), "the offered day does not load in the list: " + listed);
            await clickListed(page, "#offers .offer");
            equalOrExplain(await dateShown(page), loads[1], "the day after the offer's click");
            await waitForStatus(page, new RegExp("^loads on " + loads[1]));
            // A day of the list is chosen by a click too.
            await page.waitForSelector("#days:not(.stale) .day");
            const third = await page.$eval("#days .day:nth-of-type(3)", (button) => button.dataset.date);
            await clickListed(page, "#days .day:nth-of-type(3)");
            equalOrExplain(await dateShown(page), third, "the day after a click in the list");
            return page;
        },

        async "the-list-of-days-ends-with-the-calendar"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "9999-12-20");
            await page.waitForFunction(() => document.querySelector('#days .day[data-date="9999-12-20"]'), { timeout: 20000 });
            const days = await page.$eval("#days", (element) => element.textContent);
            const dated = days.split("\n").filter((line) => /^\d{4}-\d\d-\d\d /.test(line));
            equalOrExplain(dated.length, 12, "the days listed from 9999-12-20");
            check(dated[11].startsWith("9999-12-31 "), "the list does not end on 9999-12-31: " + dated[11]);
            check(!/usage/i.test(days), "the list shows a usage text: " + days);
            return page;
        },

        async "a-run-time-error-names-its-editor-line"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2024-01-01");
            await setEditorText(page, "WRITE CHAR 72\nLINE 200: WRITE CHAR 10\nADD 1 TO 5\n");
            await page.click("#run");
            await waitForStatus(page, /^run-time error at prog\.glx:3$/);
            return page;
        },

        async "a-shared-link-restores-its-day"(browser, base) {
            const first = await openPage(browser, base);
            // recursion.glx is rejected on 2024-01-01, so it opens on the
            // day its test runs it.
            await setDate(first, "2024-01-01");
            await first.select("#examples", "recursion.glx");
            await first.waitForFunction(() => document.getElementById("date").value === "2024-08-02", { timeout: 20000 });
            await first.click("#share");
            const link = await first.evaluate(() => location.href);
            // The browser keeps other work meanwhile.
            await setEditorText(first, "STOP // mine\n");
            await first.waitForFunction(() => (localStorage.getItem("glommerax.workspace") || "").includes("mine"), { polling: 50 });
            await first.close();
            const page = await openPage(browser, base, link.slice(link.indexOf("#")));
            equalOrExplain(await dateShown(page), "2024-08-02", "the day restored from the link");
            equalOrExplain(await page.$eval("#stdin", (element) => element.value), "stressed\n", "the input restored from the link");
            await runAndWait(page);
            equalOrExplain(await outputText(page), "desserts\n", "the output of the linked program");
            // The work the link took the place of comes back with a click.
            await page.click("#own-workspace");
            equalOrExplain(await editorText(page), "STOP // mine\n", "the program after going back to one's own workspace");
            return page;
        },

        async "a-reload-restores-the-workspace"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2020-04-05");
            page.on("dialog", (dialog) => dialog.accept("second.glx"));
            await page.click("#add-file");
            await page.waitForFunction(() => document.querySelectorAll("#tabs [role=tab]").length === 2);
            await typeInEditor(page, "WRITE CHAR 66");
            await page.type("#stdin", "some input");
            await page.type("#environment", "LOUD=1");
            await page.reload();
            await page.waitForFunction(() => document.getElementById("help").textContent.length > 0, { timeout: 20000 });
            const kept = await page.evaluate(() => window.glommeraxPlayground.workspace());
            equalOrExplain(JSON.stringify(kept.files.map((file) => file.name)), '["prog.glx","second.glx"]', "the tabs after the reload");
            equalOrExplain(kept.files[1].text, "WRITE CHAR 66", "the second file after the reload");
            equalOrExplain(kept.current, 1, "the tab chosen after the reload");
            equalOrExplain(kept.stdin, "some input", "the input after the reload");
            equalOrExplain(kept.environment, "LOUD=1", "the environment after the reload");
            equalOrExplain(kept.date, "2020-04-05", "the day after the reload");
            // The bare address opens the same workspace.
            const again = await openPage(browser, base);
            equalOrExplain(await dateShown(again), "2020-04-05", "the day on the bare address");
            equalOrExplain(await editorText(again, 1), "WRITE CHAR 66", "the second file on the bare address");
            await again.close();
            return page;
        },

        async "the-phone-width-fits-with-44-pixel-targets"(browser, base) {
            const page = await openPage(browser, base, "", kPhone);
            await setDate(page, "2024-01-01");
            await openExample(page, "include.glx", "2024-01-01");
            await checkPhoneLayout(page, check);
            await setEditorText(page, kMistakeAfterLabel);
            await waitForProblems(page);
            await typeInEditor(page, "COPY " + "1234567890".repeat(12) + " TO CELL 1");
            await checkPhoneLayout(page, check);
            await page.click("#run");
            await waitForStatus(page, /^rejected on 2024-01-01: 1 error$/);
            return page;
        },

        async "keys-run-stop-indent-and-switch-tabs"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2020-04-05");
            await setEditorText(page, "WRITE CHAR 65\n");
            await focusEditor(page);
            await pressWithControl(page, "Enter");
            await waitForStatus(page, /^ran in \d+(\.\d+)? ms$/);
            equalOrExplain(await outputText(page), "A", "the output of Ctrl+Enter");
            // Escape ends an endless run.
            await setEditorText(page, "WRITE CHAR 66\nGOTO 0\n");
            await focusEditor(page);
            await pressWithControl(page, "Enter");
            await waitForStatus(page, /^running/);
            await pause(300);
            await page.keyboard.press("Escape");
            await waitForStatus(page, /^stopped$/);
            const note = await page.$eval("#output-note", (element) => element.textContent);
            check(/Stopped/.test(note), "no note says that the run was stopped: " + note);
            // Tab indents, and undo takes it back.
            await setEditorText(page, "STOP");
            await focusEditor(page);
            await page.keyboard.press("Home");
            await page.keyboard.press("Tab");
            equalOrExplain(await editorText(page), "    STOP", "the text after Tab");
            await pressWithControl(page, "z");
            equalOrExplain(await editorText(page), "STOP", "the text after Tab and Ctrl+Z");
            // The focused editor shows a ring.
            const ring = await page.$eval(".cm-editor", (element) => {
                const style = getComputedStyle(element);
                return { width: parseFloat(style.outlineWidth), style: style.outlineStyle };
            });
            check(ring.width >= 2 && ring.style !== "none", "the focused editor has no visible ring: " + JSON.stringify(ring));
            // Search and replace.
            await setEditorText(page, "STOP\nWRITE CHAR 65\nSTOP\n");
            await focusEditor(page);
            await pressWithControl(page, "f");
            await page.waitForSelector(".cm-search input[name=search]");
            await page.type(".cm-search input[name=search]", "STOP");
            await page.type(".cm-search input[name=replace]", "RETURN");
            await page.click(".cm-search button[name=replaceAll]");
            equalOrExplain(await editorText(page), "RETURN\nWRITE CHAR 65\nRETURN\n", "the text after replacing every STOP");
            // Tabs by keyboard, as the WAI tabs pattern has them; F2 renames.
            page.on("dialog", (dialog) => dialog.accept(dialog.message().startsWith("New name") ? "renamed.glx" : "other.glx"));
            await page.click("#add-file");
            await page.focus("#tabs [data-index='1']");
            await page.keyboard.press("ArrowLeft");
            const tabs = await page.$$eval("#tabs [role=tab]", (elements) =>
                elements.map((tab) => ({
                    selected: tab.getAttribute("aria-selected"),
                    controls: tab.getAttribute("aria-controls"),
                    tabIndex: tab.tabIndex,
                    focused: document.activeElement === tab,
                }))
            );
            equalOrExplain(JSON.stringify(tabs.map((tab) => tab.selected)), '["true","false"]', "the tabs chosen after ArrowLeft");
            check(tabs[0].focused, "ArrowLeft did not move the focus to the first tab");
            equalOrExplain(JSON.stringify(tabs.map((tab) => tab.tabIndex)), "[0,-1]", "the tabs' places in the tab order");
            check(tabs.every((tab) => tab.controls === "editor"), "a tab does not name the panel it controls");
            const panel = await page.$eval("#editor", (element) => [element.getAttribute("role"), element.getAttribute("aria-labelledby")]);
            equalOrExplain(JSON.stringify(panel), '["tabpanel","tab-0"]', "the panel's role and label");
            await page.keyboard.press("End");
            equalOrExplain(await page.evaluate(() => window.glommeraxPlayground.current()), 1, "the tab chosen by End");
            await page.keyboard.press("F2");
            const names = await page.$$eval("#tabs [role=tab]", (elements) => elements.map((tab) => tab.textContent));
            equalOrExplain(JSON.stringify(names), '["prog.glx","renamed.glx"]', "the tabs after F2");
            return page;
        },

        async "every-text-colour-has-4.5-contrast-in-both-themes"(browser, base) {
            const page = await openPage(browser, base);
            await setDate(page, "2024-01-01");
            const sample =
                '##:TWICE ADD #0 TO #0 // a macro\nLINE 10: COPY "a \\" b" TO CELL 1\nIF CELL 1 > 0 THEN TWICE(CELL 1)\n' +
                "##<lib..x\\.glx. \n##x\nwrte char 5\n";
            await setEditorText(page, sample);
            await waitForProblems(page);
            await page.click("#run");
            await waitForStatus(page, /^rejected/);
            const failures = [];
            await openExample(page, "include.glx", "2024-01-01");
            await measureBothThemes("an example opened, ", null);
            async function measureBothThemes(what, screenshot) {
                for (const scheme of ["light", "dark"]) {
                    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
                    await pause(50);
                    const low = await page.evaluate(measureContrast);
                    for (const entry of low) failures.push(what + scheme + ": " + entry);
                    if (scheme === "dark" && screenshot) await page.screenshot({ path: path.join(h.screenshotDir, screenshot) });
                }
            }
            await measureBothThemes("", "dark-theme.png");
            // A trace's panel, and every kind of token on the line it marks.
            await setEditorText(page, '##:TWICE ADD #0 TO #0 // a macro\nLINE 10: COPY "a \\" b" TO CELL 1 // a comment\nIF CELL 1 > 0 THEN TWICE(CELL 1)\n');
            await page.click("#trace");
            await waitForStatus(page, /^traced/);
            await page.waitForSelector(".gx-trace-line");
            await measureBothThemes("traced, first step, ", "dark-theme-trace.png");
            await page.click("#trace-forward");
            await measureBothThemes("traced, second step, ", null);
            check(failures.length === 0, "texts below 4.5:1:\n" + failures.join("\n"));
            await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
            return page;
        },

        async "undo-takes-back-fit-example-and-new"(browser, base) {
            const page = await openPage(browser, base);
            const folder = path.join(h.sourceDir, "tests", "programs", "load", "name-too-short-for-the-day");
            const program = fs.readFileSync(path.join(folder, "prog.glx"), "latin1");
            await setDate(page, "2001-01-27");
            await setEditorText(page, program);
            await page.waitForFunction(() => !document.getElementById("fit").disabled, { timeout: 20000 });
            await page.click("#fit");
            await page.waitForFunction((text) => window.glommeraxPlayground.textOf(0) !== text, { timeout: 20000 }, program);
            await page.click("#undo");
            equalOrExplain(await editorText(page), program, "the program after Undo of the fit");
            await page.select("#examples", "hello.glx");
            await page.waitForFunction(() => window.glommeraxPlayground.textOf(0).includes("Hello, world!"), { timeout: 20000 });
            await focusEditor(page);
            await pressWithControl(page, "z");
            equalOrExplain(await editorText(page), program, "the program after Ctrl+Z of the example");
            await page.click("#new");
            equalOrExplain(await editorText(page), "", "the program after New");
            await page.click("#undo");
            equalOrExplain(await editorText(page), program, "the program after Undo of New");
            // Closing a tab that holds text asks first.
            const asked = [];
            page.on("dialog", (dialog) => {
                asked.push(dialog.type());
                if (dialog.type() === "prompt") dialog.accept("kept.glx");
                else dialog.dismiss();
            });
            await page.click("#add-file");
            await setEditorText(page, "STOP");
            await clickListed(page, ".close-tab");
            equalOrExplain(JSON.stringify(asked), '["prompt","confirm"]', "the dialogs shown");
            equalOrExplain(await page.$$eval("#tabs [role=tab]", (tabs) => tabs.length), 2, "the tabs after a refused close");
            return page;
        },

        async "an-example-opened-with-no-day-brings-its-own"(browser, base) {
            const page = await openPage(browser, base);
            // A cleared day field, as one typed only in part, chooses no day:
            // nothing is checked or run then.
            await setDate(page, "");
            await waitForStatus(page, /^choose a day first$/);
            const unchecked = () =>
                page.waitForFunction(
                    () =>
                        document.getElementById("problems-title").textContent === "Problems: choose a day first" &&
                        document.getElementById("days").textContent === "choose a day first" &&
                        document.getElementById("help").textContent === "choose a day first" &&
                        !document.getElementById("days").classList.contains("stale"),
                    { timeout: 20000 }
                );
            await unchecked();
            // The example opens on the day its test runs it, and is checked
            // and run there.
            await openExample(page, "recursion.glx", "2024-08-02");
            await waitForStatus(page, /^loads on 2024-08-02$/);
            await page.waitForFunction(
                () => document.getElementById("help").textContent.startsWith("VALID GLOMMERAX INSTRUCTIONS FOR TODAY:"),
                { timeout: 20000 }
            );
            await runAndWait(page);
            equalOrExplain(await outputText(page), "desserts\n", "the output of recursion.glx");
            // One without a day of its own opens and says why it is not
            // checked.
            await setDate(page, "");
            await openExample(page, "lib.glx");
            await waitForStatus(page, /^opened lib\.glx; choose a day first$/);
            await unchecked();
            return page;
        },

        async "the-offer-after-an-example-brings-back-input-environment-day-and-tabs"(browser, base) {
            const page = await openPage(browser, base);
            const startText = await editorText(page);
            await setDate(page, "2024-01-01");
            await setEditorText(page, "READ CHAR CELL 1\nWRITE CHAR CELL 1\n");
            page.on("dialog", (dialog) => dialog.accept("mine.glx"));
            await page.click("#add-file");
            await page.waitForFunction(() => document.querySelectorAll("#tabs [role=tab]").length === 2);
            await typeInEditor(page, "STOP // mine");
            await page.type("#stdin", "typed input");
            await page.type("#environment", "LOUD=1");
            const mine = await workspaceShown(page);
            check(!(await offerShown(page)), "an undo offer stands before any example was opened");
            // recursion.glx is rejected on 2024-01-01: it brings its day and
            // its input, and chooses the first tab.
            await openExample(page, "recursion.glx", "2024-08-02");
            equalOrExplain(await page.$eval("#stdin", (element) => element.value), "stressed\n", "the input of the example");
            await page.click("#undo-open");
            equalOrExplain(await workspaceShown(page), mine, "the workspace after the offer of recursion.glx");
            equalOrExplain(await page.$eval("#examples", (menu) => menu.value), "", "the menu after the offer");
            check(!(await offerShown(page)), "the offer stands after it was taken");
            // include.glx adds a tab for the file it includes; the offer is
            // reached with the keyboard from the menu.
            await openExample(page, "include.glx", "2024-01-01");
            const names = await page.$$eval("#tabs [role=tab]", (tabs) => tabs.map((tab) => tab.textContent));
            equalOrExplain(JSON.stringify(names), '["prog.glx","mine.glx","lib.glx"]', "the tabs of include.glx");
            await page.focus("#examples");
            const offerFocused = () => page.evaluate(() => document.activeElement.id === "undo-open");
            for (let presses = 0; presses < 12 && !(await offerFocused()); ++presses) await page.keyboard.press("Tab");
            check(await offerFocused(), "Tab from the menu does not reach the offer");
            await page.keyboard.press("Enter");
            equalOrExplain(await workspaceShown(page), mine, "the workspace after the offer of include.glx taken by the keyboard");
            // Each file's own state came back, and with it its undo history:
            // the first tab's last change is the next that Undo takes back.
            await page.click("#tabs [data-index='0']");
            await page.click("#undo");
            equalOrExplain(await editorText(page), startText, "the first tab after the offer and Undo");
            // The next edit or action withdraws the offer.
            const actions = [
                ["hello.glx", "typing in the input", () => page.type("#stdin", "!")],
                ["loops.glx", "typing in the program", () => typeInEditor(page, "X")],
                ["macros.glx", "Run", () => page.click("#run")],
                ["echo.glx", "another tab", () => page.click("#tabs [data-index='1']")],
            ];
            for (const [example, action, act] of actions) {
                await openExample(page, example);
                await act();
                check(!(await offerShown(page)), "the offer of " + example + " stands after " + action);
            }
            return page;
        },

        async "the-output-follows-copies-downloads-and-tells-a-cut"(browser, base) {
            const page = await openPage(browser, base);
            await browser.defaultBrowserContext().overridePermissions(base, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
            await setDate(page, "2020-04-05");
            // Writes for ever: a line and a jump back to the start.
            await setEditorText(page, "WRITE INTEGER 1234567\nWRITE CHAR 10\nGOTO 0\n");
            await page.click("#run");
            await page.waitForFunction(() => document.getElementById("output").textContent.length > 200000, { timeout: 20000 });
            const follows = await page.$eval("#output", (pane) => pane.scrollTop + pane.clientHeight >= pane.scrollHeight - 4);
            check(follows, "the output pane does not follow the newest output");
            await page.click("#stop");
            await waitForStatus(page, /^stopped$/);
            const note = await page.$eval("#output-note", (element) => element.textContent);
            check(/Stopped/.test(note), "no note says the run was stopped: " + note);
            await page.click("#copy-output");
            await page.waitForFunction(() => /copied/.test(document.getElementById("status").textContent));
            const copied = await page.evaluate(() => navigator.clipboard.readText());
            check(copied === (await outputText(page)), "the copy is not the output");
            const downloaded = await page.evaluate(async () => {
                const saved = HTMLAnchorElement.prototype.click;
                let link = null;
                HTMLAnchorElement.prototype.click = function () {
                    link = this;
                };
                document.getElementById("download-output").click();
                HTMLAnchorElement.prototype.click = saved;
                const text = await (await fetch(link.href)).text();
                return { name: link.download, same: text === document.getElementById("output").textContent };
            });
            equalOrExplain(downloaded.name, "output.txt", "the downloaded file's name");
            check(downloaded.same, "the download is not the output");
            return page;
        },

        // Not a test: bench/playground prints what it measures: the time to
        // the end of the first run, the time from a key to the next frame
        // painted after it at two sizes of program, and the check's time on
        // the longer.
        async "measure-keystrokes"(browser, base) {
            const opened = Date.now();
            const page = await openPage(browser, base);
            await runAndWait(page);
            console.log(`hello.glx: ${Date.now() - opened} ms from opening the page to the end of its first run`);
            await setDate(page, "2024-01-01");
            for (const lines of [500, 5000]) {
                await setEditorText(page, numberedLines(lines));
                await pause(1500);
                await page.evaluate((lines) => {
                    const { view } = window.glommeraxPlayground.editor;
                    view.dispatch({ selection: { anchor: view.state.doc.line(lines / 2).to }, scrollIntoView: true });
                    window.keyTimes = [];
                    window.addEventListener(
                        "keydown",
                        () => {
                            const start = performance.now();
                            requestAnimationFrame(() => setTimeout(() => window.keyTimes.push(performance.now() - start), 0));
                        },
                        true
                    );
                }, lines);
                await focusEditor(page);
                for (let i = 0; i < 40; ++i) {
                    await page.keyboard.press(i % 2 === 0 ? "X" : "Backspace");
                    await pause(60);
                }
                await pause(500);
                const times = (await page.evaluate(() => window.keyTimes)).sort((a, b) => a - b);
                const at = (share) => times[Math.min(times.length - 1, Math.floor(times.length * share))].toFixed(1);
                console.log(`${lines} lines: key to frame median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms, slowest ${at(1)} ms`);
            }
            const checkMs = await page.evaluate(async () => {
                const worker = new Worker("worker.js");
                const text = new TextEncoder().encode(window.glommeraxPlayground.textOf(0));
                const ask = () =>
                    new Promise((resolve) => {
                        worker.onmessage = (event) => resolve(event.data.ms);
                        worker.postMessage({ id: 1, kind: "check", date: "2024-01-01", main: "prog.glx", files: [{ name: "prog.glx", bytes: text }] });
                    });
                await ask();
                const times = [];
                for (let i = 0; i < 5; ++i) times.push(await ask());
                worker.terminate();
                return times.sort((a, b) => a - b)[2];
            });
            console.log(`5000 lines: glommerax-check in its worker, median of 5: ${checkMs.toFixed(1)} ms`);
            return page;
        },

        async "a-page-opened-from-a-file-says-to-serve-it"(browser) {
            const page = await browser.newPage();
            const problems = [];
            page.on("pageerror", (error) => problems.push(String(error)));
            await page.goto("file://" + path.resolve(h.webDir, "index.html"));
            await page.waitForSelector("#served:not([hidden])");
            const note = await page.$eval("#served", (element) => element.textContent);
            check(note.includes("python3 -m http.server -b 127.0.0.1"), "the note does not say how to serve the page: " + note);
            page.problems = problems;
            return page;
        },
    };
}

// Nothing overflows sideways, every target shown is 44 pixels or more and
// Run is in reach.
async function checkPhoneLayout(page, check) {
    const layout = await page.evaluate(() => {
        const small = [];
        for (const element of document.querySelectorAll("button, select, input, [role=tab]")) {
            const rect = element.getBoundingClientRect();
            if (rect.width === 0 || element.closest(".cm-panels, #days")) continue;
            if (rect.height < 44 || rect.width < 44) small.push((element.id || element.textContent) + " " + rect.width + "x" + rect.height);
        }
        const run = document.getElementById("run").getBoundingClientRect();
        return { scrollWidth: document.documentElement.scrollWidth, innerWidth, small, run: { left: run.left, right: run.right } };
    });
    check(layout.scrollWidth <= layout.innerWidth, "the page is " + layout.scrollWidth + " px wide at " + layout.innerWidth);
    check(layout.small.length === 0, "tap targets under 44 px: " + layout.small.join(", "));
    check(layout.run.left >= 0 && layout.run.right <= layout.innerWidth, "Run is out of reach sideways");
}

// Runs in the page: every shown text, and every field, whose colour stands
// below 4.5:1 against the background it is drawn on.
function measureContrast() {
    function parse(colour) {
        const numbers = colour.match(/[\d.]+/g).map(Number);
        return { r: numbers[0], g: numbers[1], b: numbers[2], a: numbers.length > 3 ? numbers[3] : 1 };
    }
    const over = (top, bottom) => ({
        r: top.r * top.a + bottom.r * (1 - top.a),
        g: top.g * top.a + bottom.g * (1 - top.a),
        b: top.b * top.a + bottom.b * (1 - top.a),
        a: 1,
    });
    function backgroundOf(element) {
        const layers = [];
        for (let at = element; at; at = at.parentElement) {
            const colour = parse(getComputedStyle(at).backgroundColor);
            if (colour.a > 0) layers.push(colour);
            if (colour.a >= 1) break;
        }
        let result = { r: 255, g: 255, b: 255, a: 1 };
        for (const layer of layers.reverse()) result = over(layer, result);
        return result;
    }
    function luminance({ r, g, b }) {
        const channel = (value) => {
            const c = value / 255;
            return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    }
    const ratio = (a, b) => (Math.max(luminance(a), luminance(b)) + 0.05) / (Math.min(luminance(a), luminance(b)) + 0.05);
    const low = [];
    for (const element of document.querySelectorAll("body *")) {
        const ownText = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== "");
        const field = element.matches("input, textarea, select");
        if (!ownText && !field) continue;
        if (element.closest("[hidden], :disabled, script, style")) continue;
        const rect = element.getBoundingClientRect();
        if (rect.width === 0 || rect.height === 0 || getComputedStyle(element).visibility === "hidden") continue;
        const background = backgroundOf(element);
        const colour = over(parse(getComputedStyle(element).color), background);
        const measured = ratio(colour, background);
        if (measured < 4.5) {
            const name = element.tagName.toLowerCase() + (element.id ? "#" + element.id : "") + "." + [...element.classList].join(".");
            low.push(name + " " + JSON.stringify(element.textContent.slice(0, 30)) + ": " + measured.toFixed(2));
        }
    }
    return low;
}

module.exports = { editorScenarios, kPhone, checkPhoneLayout, measureContrast };

// The page's own reckoning, under node: the editor line of an
// instruction's number, a fit's summary, the days left in the calendar and
// the verdicts of glommerax-days' list, and the workspace a link holds.
//   node page_modules_test.mjs SOURCE_DIR
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

const web = join(process.argv[2], "web");
const { describeFit, editorLineOf } = await import(join(web, "program_lines.js"));
const { daysFrom, nearestDays, readDays } = await import(join(web, "days.js"));
const { fromLinkFragment, linkFragment } = await import(join(web, "workspace.js"));

test("an instruction's number is found at its editor line", () => {
    const text = "WRITE CHAR 72\nLINE 200: WRITE CHAR 10\n// a comment\nADD 1 TO 5\n";
    const cases = [
        [1, 1],
        [200, 2],
        [201, 3],
        [202, 4],
        [2, null],
    ];
    for (const [number, line] of cases) assert.equal(editorLineOf(text, number), line, "number " + number);
    // Labels are read as the loader reads them: a blank before the colon,
    // none after it for no label at all.
    assert.equal(editorLineOf("STOP\n  LINE 7 : STOP\nLINE 9:STOP\n", 8), 3);
    // 4294967295 is the 32-bit number -1.
    assert.equal(editorLineOf("LINE 4294967295: STOP\nSTOP\n", 0), 2);
    // After an include the preprocessed lines are not the editor's.
    assert.equal(editorLineOf("##<lib.\nSTOP\n", 2), null);
});

test("a fit's summary counts only the lines that changed", () => {
    assert.equal(describeFit("2001-01-27", "STOP\nSTOP", "STOP\nSTOP\n"), "The program loads on 2001-01-27 as it is written.");
    assert.equal(
        describeFit("2001-01-27", "DECLARE 5 AS x\nSTOP\n", "DECLARE 5 AS xyz\nSTOP\n"),
        "Fitted to 2001-01-27, 1 line changed:\nline 1: DECLARE 5 AS x\n    now: DECLARE 5 AS xyz"
    );
    assert.match(describeFit("2001-01-27", "a\nb\n", "c\nd\n"), /^Fitted to 2001-01-27, 2 lines changed:/);
});

test("the list of days ends with the calendar", () => {
    const cases = [
        ["2024-01-01", 30],
        ["9999-12-02", 30],
        ["9999-12-03", 29],
        ["9999-12-20", 12],
        ["9999-12-31", 1],
    ];
    for (const [date, count] of cases) assert.equal(daysFrom(date, 30), count, date);
});

test("the days' verdicts and the nearest days that load", () => {
    const text = [
        "2001-01-27 Sat  rejected:",
        "    prog.glx:2:14: the name is too short",
        "2001-01-28 Sun  loads once fitted (1 name), rejected as written",
        "2001-01-29 Mon  loads",
        "2001-01-30 Tue  loads",
        "1 of 4 days load prog.glx, 1 more once fitted",
    ].join("\n");
    const days = readDays(text);
    assert.deepEqual(
        days.map((day) => day.verdict),
        ["rejected", "fitted", "loads", "loads"]
    );
    const { loads, fitted } = nearestDays(days);
    assert.equal(loads.date, "2001-01-29");
    assert.equal(fitted.date, "2001-01-28");
    assert.deepEqual(nearestDays(readDays("2001-01-27 Sat  rejected:")), { loads: null, fitted: null });
});

test("a link holds the workspace and its day", () => {
    const workspace = {
        files: [
            { name: "prog.glx", text: 'COPY "grüße ✓" TO CELL 1\n' },
            { name: "lib.glx", text: "" },
        ],
        current: 1,
        stdin: "x\ny",
        environment: "LOUD=1",
        date: "2024-08-02",
    };
    const fragment = linkFragment(workspace);
    assert.match(fragment, /^#[A-Za-z0-9_-]+$/);
    assert.deepEqual(fromLinkFragment(fragment), workspace);
    // A link without a day, or with a malformed one, keeps the page's day.
    const old = linkFragment({ files: [{ name: "prog.glx", text: "STOP" }], stdin: "", environment: "" });
    assert.equal(fromLinkFragment(old).date, null);
    assert.equal(fromLinkFragment(linkFragment({ ...workspace, date: "02.08.2024" })).date, null);
    for (const broken of ["", "#", "#!!!", linkFragment({ files: [] }), linkFragment({ files: "x" })]) {
        assert.equal(fromLinkFragment(broken), null, broken);
    }
});

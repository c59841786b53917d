// Programs that recurse deeply. In WebAssembly the engine's own stack is
// far smaller than the console's, so a recursion ends sooner; it must end
// with the interpreter's message all the same, never with a crash. Each row
// says what the output must look like; the depths reached differ from the
// console's.
"use strict";

// Calls itself through line 10 from inside the given instruction, counting
// the levels in cell 0, and prints the count at the end.
function recursion(call) {
    return "GOSUB 10\nWRITE INTEGER CELL 0\nSTOP\nLINE 10: ADD 1 TO CELL 0\n" + call + "\nRETURN\n";
}

const kTooDeep = "ERROR, SUBROUTINES NESTED TOO DEEPLY";

const kDeepPrograms = [
    { name: "gosub-in-one-body", call: "IF CELL 0 < 100000000 THEN IF 1 THEN GOSUB 10", minimumDepth: 500 },
    { name: "gosub-in-three-bodies", call: "IF 1 THEN IF CELL 0 < 100000000 THEN IF 1 THEN GOSUB 10", minimumDepth: 500 },
    { name: "gosub-in-a-do-loop", call: "DO IF CELL 0 < 100000000 THEN GOSUB 10 UNTIL 1", minimumDepth: 500 },
    {
        name: "gosub-under-five-hundred-bodies",
        call: "IF CELL 0 < 100000000 THEN " + "IF 1 THEN ".repeat(500) + "GOSUB 10",
        minimumDepth: 1,
    },
].map((row) => ({ ...row, date: "2020-02-17", program: recursion(row.call) }));

// Answers what is wrong with the output of a deep program, or null.
function judgeDeepRun(row, result) {
    if (result.failure) return "crashed: " + result.failure;
    const text = Buffer.from(result.stdout).toString("latin1");
    const match = new RegExp("^" + kTooDeep + "(\\d+) $").exec(text);
    if (!match) return "printed " + JSON.stringify(text.slice(0, 200));
    if (Number(match[1]) < row.minimumDepth) return "stopped at depth " + match[1] + ", below " + row.minimumDepth;
    return null;
}

module.exports = { kDeepPrograms, judgeDeepRun };

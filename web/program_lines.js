// What the page reads from a program's lines: the editor line that an
// instruction's number stands for, and the lines that a fit changed.

// Each line counts one on from the one before, and a label at a line's
// start sets the count, as the loader counts. With an include the
// preprocessed lines are no longer the file's own: null, as for a number
// that no line has.
const kLabelAtStart = /^[ \t]*LINE[ \t]+(\d+)[ \t]*:(?![0-z!$,.\u00a7])/;

export function editorLineOf(text, number) {
    if (text.includes("##<")) return null;
    const lines = text.split("\n");
    let counted = 0;
    for (let i = 0; i < lines.length; ++i) {
        const label = kLabelAtStart.exec(lines[i]);
        // The loader's count is a 32-bit number, as the label's is read.
        counted = label ? Number(label[1]) | 0 : (counted + 1) | 0;
        if (counted === number) return i + 1;
    }
    return null;
}

export const plural = (count, word) => count + " " + word + (count === 1 ? "" : "s");

// A fitted program keeps every line's number, so lines compare one by one;
// a missing last line and an empty one are the same.
export function describeFit(date, before, after) {
    const old = before.split("\n");
    const fitted = after.split("\n");
    const changes = [];
    for (let i = 0; i < Math.max(old.length, fitted.length); ++i) {
        if ((old[i] ?? "") === (fitted[i] ?? "")) continue;
        changes.push("line " + (i + 1) + ": " + (old[i] ?? "") + "\n    now: " + (fitted[i] ?? ""));
    }
    if (changes.length === 0) return "The program loads on " + date + " as it is written.";
    return "Fitted to " + date + ", " + plural(changes.length, "line") + " changed:\n" + changes.join("\n");
}

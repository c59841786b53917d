// The panel that walks through a traced run: a step at a time forward and
// back (buttons, the arrow keys, Home and End, or the slider), where the
// step's instruction was written and its text, and a table of the cells
// and names it changed with their values after it. The page is told of
// each step shown, to mark its line in the editor.
import { describeStep } from "./trace.js";

const $ = (id) => document.getElementById(id);

function row(cells, header) {
    const tr = document.createElement("tr");
    cells.forEach((text, i) => {
        const cell = document.createElement(i === 0 && header ? "th" : "td");
        if (i === 0 && header) cell.scope = "row";
        cell.textContent = text;
        tr.append(cell);
    });
    return tr;
}

export function createTracePanel({ onStep }) {
    const box = $("trace-box");
    const slider = $("trace-step");
    let trace = null;
    let index = 0;

    function showStep(wanted) {
        if (!trace || trace.steps.length === 0) return;
        index = Math.min(Math.max(wanted, 0), trace.steps.length - 1);
        const step = describeStep(trace, index);
        $("trace-count").textContent = "Step " + (index + 1) + " of " + trace.steps.length;
        $("trace-where").textContent = step.where + ": " + step.text;
        slider.value = String(index + 1);
        const rows = step.rows.map((entry) => row([entry.what, entry.value], true));
        if (rows.length === 0) {
            const nothing = row(["nothing changed"], false);
            nothing.firstChild.colSpan = 2;
            rows.push(nothing);
        }
        $("trace-changes").replaceChildren(...rows);
        onStep(step);
    }

    const moves = {
        ArrowLeft: () => index - 1,
        ArrowRight: () => index + 1,
        Home: () => 0,
        End: () => trace.steps.length - 1,
    };
    box.addEventListener("keydown", (event) => {
        // The slider moves by these keys itself.
        if (!trace || event.target === slider || !(event.key in moves)) return;
        event.preventDefault();
        showStep(moves[event.key]());
    });
    $("trace-first").addEventListener("click", () => showStep(0));
    $("trace-back").addEventListener("click", () => showStep(index - 1));
    $("trace-forward").addEventListener("click", () => showStep(index + 1));
    $("trace-last").addEventListener("click", () => showStep(trace.steps.length - 1));
    slider.addEventListener("input", () => showStep(Number(slider.value) - 1));

    return {
        // Shows a trace from its first step, with a note on how it ended.
        open(shown, note) {
            trace = shown;
            box.hidden = false;
            const some = trace.steps.length > 0;
            $("trace-steps").hidden = !some;
            $("trace-note").textContent = some ? note : ("No instruction ran. " + note).trim();
            slider.max = String(Math.max(trace.steps.length, 1));
            if (some) showStep(0);
        },
        close() {
            trace = null;
            box.hidden = true;
        },
        isOpen: () => trace !== null,
        step: () => index,
        showStep,
    };
}

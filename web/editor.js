// The program editor: one CodeMirror view that shows the state of the tab
// chosen, each file keeping a state of its own with its own undo history.
// Every change to a text (typing, Tab, a fit, an example) is a transaction
// of that history, so Ctrl+Z takes back any of them.
import { defaultKeymap, history, historyKeymap, indentWithTab, redo, undo } from "@codemirror/commands";
import { HighlightStyle, indentUnit, syntaxHighlighting } from "@codemirror/language";
import { lintGutter, lintKeymap, setDiagnostics } from "@codemirror/lint";
import { highlightSelectionMatches, search, searchKeymap } from "@codemirror/search";
import { EditorState, StateEffect, StateField } from "@codemirror/state";
import {
    Decoration,
    EditorView,
    drawSelection,
    highlightActiveLine,
    highlightActiveLineGutter,
    highlightSpecialChars,
    keymap,
    lineNumbers,
} from "@codemirror/view";
import { glommeraxLanguage, kTokenTags } from "./language.js";

// Each class of token is coloured by the page's style sheet, which holds
// the light and the dark colours.
const kHighlighting = HighlightStyle.define(
    Object.entries(kTokenTags).map(([name, tag]) => ({ tag, class: "gx-" + name }))
);

// The line of the step a trace shows, marked in its file's state: a line
// number, or null for none. A change to the text ends the trace, and with
// it the mark.
const setTraceLine = StateEffect.define();
const kTraceLineMark = Decoration.line({ class: "gx-trace-line", attributes: { "aria-current": "step" } });

const traceLine = StateField.define({
    create: () => Decoration.none,
    update(marks, transaction) {
        if (transaction.docChanged) return Decoration.none;
        let next = marks;
        for (const effect of transaction.effects) {
            if (!effect.is(setTraceLine)) continue;
            const { doc } = transaction.state;
            const line = effect.value;
            const shown = line !== null && line >= 1 && line <= doc.lines;
            next = shown ? Decoration.set([kTraceLineMark.range(doc.line(line).from)]) : Decoration.none;
        }
        return next;
    },
    provide: (field) => EditorView.decorations.from(field),
});

function extensions(onChange, keys) {
    return [
        lineNumbers(),
        highlightActiveLineGutter(),
        highlightActiveLine(),
        highlightSpecialChars(),
        drawSelection(),
        history(),
        search({ top: true }),
        highlightSelectionMatches(),
        lintGutter(),
        glommeraxLanguage,
        syntaxHighlighting(kHighlighting),
        traceLine,
        EditorState.tabSize.of(4),
        indentUnit.of("    "),
        keymap.of([...keys, ...defaultKeymap, ...historyKeymap, ...searchKeymap, ...lintKeymap, indentWithTab]),
        EditorView.contentAttributes.of({ "aria-label": "Program text", autocapitalize: "off", spellcheck: "false" }),
        EditorView.updateListener.of((update) => {
            if (update.docChanged) onChange(update.state);
        }),
    ];
}

// The byte column that the check gives (from 1), as an offset in the line's
// characters.
function offsetOfByteColumn(text, column) {
    const encoder = new TextEncoder();
    let bytes = 0;
    let offset = 0;
    for (const character of text) {
        if (bytes >= column - 1) break;
        bytes += encoder.encode(character).length;
        offset += character.length;
    }
    return offset;
}

// A problem is underlined from its column to the end of the word there, or
// on the line's last character when it stands at the line's end.
function rangeOf(doc, problem) {
    const line = doc.line(Math.min(Math.max(problem.line, 1), doc.lines));
    let from = line.from + offsetOfByteColumn(line.text, problem.column);
    let to = from;
    while (to < line.to && !/\s/.test(doc.sliceString(to, to + 1))) ++to;
    if (to === from) {
        if (from < line.to) to = from + 1;
        else if (from > line.from) from -= 1;
    }
    return { from, to };
}

function diagnosticsOf(state, problems) {
    return problems.map((problem) => ({
        ...rangeOf(state.doc, problem),
        severity: problem.severity === "note" ? "info" : problem.severity,
        message: problem.message,
    }));
}

export function createEditor({ parent, onChange, keys = [] }) {
    const shared = extensions(onChange, keys);
    const view = new EditorView({ parent, state: EditorState.create({ doc: "", extensions: shared }) });
    return {
        view,
        newState: (text) => EditorState.create({ doc: text, extensions: shared }),
        show: (state) => view.setState(state),
        // The text replaced as one undoable step, or null when it is the same.
        replacing(state, text, userEvent) {
            if (state.doc.toString() === text) return null;
            return { changes: { from: 0, to: state.doc.length, insert: text }, userEvent };
        },
        marking: (state, problems) => setDiagnostics(state, diagnosticsOf(state, problems)),
        // Marks a trace's line in a state (null for none), or null when the
        // mark is already so; a shown state scrolls the line into sight.
        tracing(state, line, shown) {
            const marks = state.field(traceLine);
            const marked = marks.size > 0 ? state.doc.lineAt(marks.iter().from).number : null;
            if (marked === line && !shown) return null;
            const effects = [setTraceLine.of(line)];
            if (shown && line !== null && line >= 1 && line <= state.doc.lines) {
                effects.push(EditorView.scrollIntoView(state.doc.line(line).from, { y: "center" }));
            }
            return { effects };
        },
        jumpTo(line, column) {
            const { from } = rangeOf(view.state.doc, { line, column });
            view.dispatch({ selection: { anchor: from }, scrollIntoView: true });
            view.focus();
        },
        undo: () => undo(view),
        redo: () => redo(view),
    };
}

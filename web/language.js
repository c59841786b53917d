// The GLOMMERAX mode of the playground's editor. A line is read as the
// loader and the preprocessor read it: a keyword, a relation, a number or a
// label counts only where a token starts (at the line's start or after a
// character that cannot be part of a name, perhaps with a number between);
// two slashes start a comment wherever they stand, even inside a string; and
// the preprocessor's ## directives act everywhere, in strings and comments
// too. Every token gets one of the classes that all of the project's editor
// grammars share (tests/editors/highlight_cases.txt), and a macro call.
import { StreamLanguage } from "@codemirror/language";
import { tags } from "@lezer/highlight";
import { kKeywords } from "./keywords.js";

const kKeywordSet = new Set(kKeywords);
const kRelations = new Set([">=", "<=", "<>", "=", "<", ">"]);
// Name characters: '0' to 'z', '!', '$', ',', '.' and the byte 0xA7.
const kNameCharacter = /[0-z!$,.\u00a7]/;
const kNameRun = /^[0-z!$,.\u00a7]+/;
const kLabel = /^LINE[ \t]+\d+[ \t]*:(?![0-z!$,.\u00a7])/;
const kMacroParameter = /^(?:#["'](?:#\d+(?:\.\.n)?)?|#\d+(?:\.\.n)?|##,#)/;
const kPathEscape = /^(?:\\\\|\\\.|\.\.|\/\/)/;
const kPathText = /^(?:[^\\./]|\\(?![\\.])|\/(?!\/))+/;
const kDirectiveCharacters = "$_i{}.~@";

// The classes a token can have, and the highlighting tag of each.
export const kTokenTags = {
    keyword: tags.keyword,
    relation: tags.compareOperator,
    number: tags.number,
    string: tags.string,
    escape: tags.escape,
    comment: tags.lineComment,
    label: tags.labelName,
    directive: tags.processingInstruction,
    "macro-name": tags.macroName,
    "macro-call": tags.macroName,
    "macro-parameter": tags.special(tags.variableName),
    path: tags.special(tags.string),
    invalid: tags.invalid,
};

function directive(stream, state) {
    stream.pos += 2;
    const character = stream.next();
    if (character === ":") {
        state.mode = "macro-name";
        return "directive";
    }
    if (character === "<") {
        state.mode = "path";
        return "directive";
    }
    return character !== undefined && kDirectiveCharacters.includes(character) ? "directive" : "invalid";
}

// An include's path ends at a lone full stop; nothing after it is read.
function path(stream, state) {
    if (stream.match(kPathEscape)) return "escape";
    if (stream.eat(".")) {
        state.mode = "rest";
        return "directive";
    }
    stream.match(kPathText);
    return "path";
}

function comment(stream) {
    while (!stream.eol() && !stream.match("##", false)) stream.next();
    return "comment";
}

function endsStringText(stream, state) {
    return (
        stream.peek() === '"' ||
        stream.match(/^\\[\\"]/, false) ||
        stream.match("//", false) ||
        stream.match("##", false) ||
        (state.macroBody && stream.match(kMacroParameter, false))
    );
}

function stringText(stream, state) {
    if (stream.match(/^\\[\\"]/)) return "escape";
    if (stream.eat('"')) {
        state.mode = "code";
        return "string";
    }
    if (stream.match("//")) {
        state.mode = "comment";
        return comment(stream);
    }
    do stream.next();
    while (!stream.eol() && !endsStringText(stream, state));
    return "string";
}

// A run of name characters is a keyword or a relation only when it is one
// whole; directly before "(" it is a macro call.
function word(stream, afterNumber, previous) {
    const text = stream.match(kNameRun)[0];
    if (stream.peek() === "(") return "macro-call";
    if (kKeywordSet.has(text)) return "keyword";
    if (kRelations.has(text) && (afterNumber || previous === " " || previous === "\t")) return "relation";
    return null;
}

function code(stream, state) {
    const afterNumber = state.afterNumber;
    state.afterNumber = false;
    if (stream.eatSpace()) return null;
    const previous = stream.pos > 0 ? stream.string[stream.pos - 1] : "";
    const atTokenStart = afterNumber || previous === "" || !kNameCharacter.test(previous);
    if (stream.match("//")) {
        state.mode = "comment";
        return comment(stream);
    }
    if (stream.eat('"')) {
        state.mode = "string";
        return "string";
    }
    if (atTokenStart && stream.match(kLabel)) return "label";
    if (atTokenStart && stream.match(/^\d+/)) {
        state.afterNumber = true;
        return "number";
    }
    if (!stream.match(kNameRun, false)) {
        stream.next();
        return null;
    }
    if (atTokenStart) return word(stream, afterNumber, previous);
    stream.match(kNameRun);
    return null;
}

function token(stream, state) {
    if (stream.sol()) {
        state.mode = "code";
        state.macroBody = false;
        state.afterNumber = false;
    }
    if (state.mode === "rest") {
        stream.skipToEnd();
        return null;
    }
    if (state.mode === "path") return path(stream, state);
    if (state.mode === "macro-name") {
        state.mode = "code";
        state.macroBody = true;
        if (stream.match(/^[^ ]+/)) return "macro-name";
    }
    if (state.mode === "comment") return stream.match("##", false) ? directive(stream, state) : comment(stream);
    if (state.macroBody && stream.match(kMacroParameter)) return "macro-parameter";
    if (stream.match("##", false)) return directive(stream, state);
    if (state.mode === "string") return stringText(stream, state);
    return code(stream, state);
}

export const glommeraxParser = {
    name: "glommerax",
    startState: () => ({ mode: "code", macroBody: false, afterNumber: false }),
    copyState: (state) => ({ ...state }),
    token,
    tokenTable: kTokenTags,
    languageData: { commentTokens: { line: "//" } },
};

export const glommeraxLanguage = StreamLanguage.define(glommeraxParser);

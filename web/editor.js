// The program editor: a text area laid over a highlighted copy of its text,
// with line numbers beside it. Highlighting follows how the loader reads a
// line: a line of the preprocessor begins with ##, and two slashes start a
// comment wherever they stand, even inside a string.
"use strict";

const GlommeraxEditor = (() => {
    const kKeywords = new Set(
        ("ADD AS BY CELL CHAR COPY DECLARE DIV DO ELSE FROM GOSUB GOTO IF INDIRECT INTEGER LINE MOD MUL " +
            "NAND PROVIDED READ REPEAT RETURN STOP SUB THEN TO UNLESS UNTIL WHILE WITH WRITE").split(" ")
    );

    function escape(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    function span(kind, text) {
        return '<span class="' + kind + '">' + escape(text) + "</span>";
    }

    // The instruction part of a line: strings, numbers and keywords.
    function highlightCode(code) {
        let html = "";
        const token = /"[^"]*"?|-?\b\d+\b|\b[A-Z]+\b|[^"\dA-Z-]+|./g;
        for (const [text] of code.matchAll(token)) {
            if (text.startsWith('"')) html += span("str", text);
            else if (/^-?\d+$/.test(text)) html += span("num", text);
            else if (kKeywords.has(text)) html += span("kw", text);
            else html += escape(text);
        }
        return html;
    }

    function highlightLine(line) {
        if (/^\s*##/.test(line)) return span("dir", line);
        const comment = line.indexOf("//");
        if (comment < 0) return highlightCode(line);
        return highlightCode(line.slice(0, comment)) + span("com", line.slice(comment));
    }

    function highlight(text) {
        return text.split("\n").map(highlightLine).join("\n");
    }

    function attach({ textarea, highlightPre, gutter, onChange }) {
        function refresh() {
            const text = textarea.value;
            // A final line break needs something after it to take up a line.
            highlightPre.innerHTML = highlight(text) + "\n ";
            const lines = text.split("\n").length;
            let numbers = "";
            for (let i = 1; i <= lines; ++i) numbers += i + "\n";
            gutter.textContent = numbers;
        }
        textarea.addEventListener("input", () => {
            refresh();
            onChange(textarea.value);
        });
        // A tab key indents rather than leaving the editor.
        textarea.addEventListener("keydown", (event) => {
            if (event.key !== "Tab" || event.shiftKey || event.ctrlKey || event.altKey) return;
            event.preventDefault();
            textarea.setRangeText("    ", textarea.selectionStart, textarea.selectionEnd, "end");
            textarea.dispatchEvent(new Event("input"));
        });
        return {
            set(text) {
                textarea.value = text;
                refresh();
            },
            get: () => textarea.value,
        };
    }

    return { attach, highlight };
})();

// The output pane: a run's standard output as UTF-8 text as it comes,
// following the newest output unless the user has scrolled up to read; past
// 1 MiB only counted, so that a program that writes forever cannot take the
// page's memory. A note under it says when the output was cut or the run
// stopped; Copy and Download take what is shown.
const kShownOutput = 1 << 20;

export function createOutput({ pane, note, copyButton, downloadButton, onCopied }) {
    let decoder = new TextDecoder();
    let shown = 0;
    let total = 0;

    function atBottom() {
        return pane.scrollTop + pane.clientHeight >= pane.scrollHeight - 4;
    }

    function append(text) {
        const follow = atBottom();
        pane.append(text);
        if (follow) pane.scrollTop = pane.scrollHeight;
    }

    copyButton.addEventListener("click", async () => {
        try {
            await navigator.clipboard.writeText(pane.textContent);
            onCopied("the output is copied");
        } catch (error) {
            onCopied("the browser refused to copy; select the output and copy it by hand");
        }
    });
    downloadButton.addEventListener("click", () => {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([pane.textContent], { type: "text/plain;charset=utf-8" }));
        link.download = "output.txt";
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 0);
    });

    return {
        start() {
            decoder = new TextDecoder();
            shown = 0;
            total = 0;
            pane.textContent = "";
            note.textContent = "";
        },
        bytes(bytes) {
            total += bytes.length;
            if (shown >= kShownOutput) return;
            const part = bytes.subarray(0, kShownOutput - shown);
            shown += part.length;
            append(decoder.decode(part, { stream: true }));
        },
        // Ends the run's text; `how` says why the output may be incomplete.
        finish(how) {
            append(decoder.decode());
            const notes = [];
            if (total > shown) notes.push("Output cut: " + (total - shown) + " more bytes were written than are shown.");
            if (how) notes.push(how);
            note.textContent = notes.join(" ");
        },
        show(text) {
            pane.textContent = text;
            note.textContent = "";
        },
        text: () => pane.textContent,
    };
}

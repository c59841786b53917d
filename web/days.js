// What glommerax-days prints for the coming days, with each day a button
// that chooses it, and the nearest day on which the program loads, as
// written or once fitted.
const kDayLine = /^(\d{4}-\d\d-\d\d) \w{3}  (.*)$/;
const kLastDay = Date.UTC(9999, 11, 31);

// How many days of the list there are from the date on: the calendar ends
// with 9999-12-31.
export function daysFrom(date, wanted) {
    const [year, month, day] = date.split("-").map(Number);
    const left = Math.round((kLastDay - Date.UTC(year, month - 1, day)) / 86400000) + 1;
    return Math.max(1, Math.min(wanted, left));
}

// Each day of the list: {date, verdict, text} where the verdict is
// "loads", "fitted" or "rejected".
export function readDays(text) {
    const days = [];
    for (const line of text.split("\n")) {
        const found = kDayLine.exec(line);
        if (!found) continue;
        const verdict = found[2] === "loads" ? "loads" : found[2].startsWith("loads once fitted") ? "fitted" : "rejected";
        days.push({ date: found[1], verdict, text: line });
    }
    return days;
}

export function showDays(pre, text, onChoose) {
    pre.textContent = "";
    for (const line of text.split("\n")) {
        const found = kDayLine.exec(line);
        if (found) {
            const button = document.createElement("button");
            button.type = "button";
            button.className = "day";
            button.dataset.date = found[1];
            button.textContent = line;
            button.title = "Choose " + found[1];
            button.addEventListener("click", () => onChoose(found[1]));
            pre.append(button, "\n");
        } else if (line !== "") {
            pre.append(line + "\n");
        }
    }
}

// The first day that loads as written and the first that loads once
// fitted, each or null.
export function nearestDays(days) {
    return {
        loads: days.find((day) => day.verdict === "loads") || null,
        fitted: days.find((day) => day.verdict === "fitted") || null,
    };
}

// The file tabs, as the WAI tabs pattern has them: one tab in the page's
// tab order, arrow keys, Home and End move among the tabs and choose one,
// F2 renames and Delete closes the focused tab. Each file but the first,
// the program that runs, has a close button beside its tab.
export function createTabs({ list, panel, onSelect, onClose, onRename }) {
    function tabAt(index) {
        return list.querySelector(`[role=tab][data-index="${index}"]`);
    }

    function onKey(event, index, count) {
        const moves = { ArrowRight: index + 1, ArrowLeft: index - 1, Home: 0, End: count - 1 };
        if (event.key in moves) {
            const next = (moves[event.key] + count) % count;
            onSelect(next);
            tabAt(next).focus();
        } else if (event.key === "F2") {
            onRename(index);
        } else if (event.key === "Delete" && index > 0) {
            onClose(index);
        } else {
            return;
        }
        event.preventDefault();
    }

    function makeTab(name, index, selected, count) {
        const tab = document.createElement("button");
        tab.type = "button";
        tab.role = "tab";
        tab.id = "tab-" + index;
        tab.dataset.index = index;
        tab.textContent = name;
        tab.tabIndex = selected ? 0 : -1;
        tab.setAttribute("aria-selected", String(selected));
        tab.setAttribute("aria-controls", panel.id);
        tab.title = (index === 0 ? "The program that runs" : "A file for ##< includes") + "; F2 or a double click renames it";
        tab.addEventListener("click", () => onSelect(index));
        tab.addEventListener("dblclick", () => onRename(index));
        tab.addEventListener("keydown", (event) => onKey(event, index, count));
        return tab;
    }

    function makeCloseButton(name, index) {
        const close = document.createElement("button");
        close.type = "button";
        close.className = "close-tab";
        close.tabIndex = -1;
        close.textContent = "×";
        close.setAttribute("aria-label", "Close " + name);
        close.title = "Close " + name + " (Delete on its tab)";
        close.addEventListener("click", () => onClose(index));
        return close;
    }

    return {
        show(names, current) {
            list.textContent = "";
            names.forEach((name, index) => {
                const holder = document.createElement("span");
                holder.className = "tab";
                holder.role = "presentation";
                holder.append(makeTab(name, index, index === current, names.length));
                if (index > 0) holder.append(makeCloseButton(name, index));
                list.append(holder);
            });
            panel.setAttribute("aria-labelledby", "tab-" + current);
        },
    };
}

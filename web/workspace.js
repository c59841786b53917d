// The workspace as it is kept: the files, the tab chosen, standard input,
// the environment and the day. A link holds it in the address's fragment
// (base64url of its JSON); the browser's local storage keeps the last one,
// so that the bare address opens where the user left off.
const kStorageKey = "glommerax.workspace";
const encoder = new TextEncoder();

function toBase64Url(text) {
    let binary = "";
    for (const byte of encoder.encode(text)) binary += String.fromCharCode(byte);
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64Url(encoded) {
    const binary = atob(encoded.replace(/-/g, "+").replace(/_/g, "/"));
    return new TextDecoder().decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
}

const kIsoDate = /^\d{4}-\d\d-\d\d$/;

// Answers a workspace made only of what is well formed in the one given,
// or null when it holds no program.
function checked(raw) {
    if (!raw || !Array.isArray(raw.files) || raw.files.length === 0) return null;
    const files = raw.files.map((file) => ({ name: String(file.name), text: String(file.text) }));
    const current = Number.isInteger(raw.current) && raw.current >= 0 && raw.current < files.length ? raw.current : 0;
    return {
        files,
        current,
        stdin: typeof raw.stdin === "string" ? raw.stdin : "",
        environment: typeof raw.environment === "string" ? raw.environment : "",
        date: typeof raw.date === "string" && kIsoDate.test(raw.date) ? raw.date : null,
    };
}

export function linkFragment(workspace) {
    return "#" + toBase64Url(JSON.stringify(workspace));
}

export function fromLinkFragment(fragment) {
    if (fragment.length <= 1) return null;
    try {
        return checked(JSON.parse(fromBase64Url(fragment.slice(1))));
    } catch (error) {
        return null;
    }
}

// Local storage may be missing or refused (a private window, a full
// store): the page then works on without keeping anything.
export function keep(workspace) {
    try {
        localStorage.setItem(kStorageKey, JSON.stringify(workspace));
        return true;
    } catch (error) {
        return false;
    }
}

export function kept() {
    try {
        return checked(JSON.parse(localStorage.getItem(kStorageKey)));
    } catch (error) {
        return null;
    }
}

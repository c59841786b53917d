// glommerax-lsp driven by vscode-languageserver-protocol, the protocol
// library that VS Code itself is built on: the messages an editor sends,
// the answers it gets, and the edits it makes. The programs, the binaries and
// a temporary folder come from the environment that lsp_client_test.sh sets.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const lsp = require('vscode-languageserver-protocol/node');

const server = process.env.GLOMMERAX_LSP;
const dated = process.env.GLOMMERAX_LSP_TEST;
const check = process.env.GLOMMERAX_CHECK;
const days = process.env.GLOMMERAX_DAYS;
const folder = process.env.GLOMMERAX_LSP_FOLDER;
const examples = join(process.env.GLOMMERAX_SOURCE_DIR, 'examples');

// A server with a connection to it, and each document's diagnostics as
// they are published, awaited one publication at a time.
async function startServer({ options, binary = server, env = {} }) {
    const child = spawn(binary, ['--stdio'], {
        cwd: folder,
        env: { ...process.env, ...env },
        stdio: ['pipe', 'pipe', 'inherit'],
    });
    const connection = lsp.createProtocolConnection(
        new lsp.StreamMessageReader(child.stdout),
        new lsp.StreamMessageWriter(child.stdin));
    const published = new Map();
    const waiting = [];
    connection.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
        const list = published.get(params.uri) ?? [];
        list.push(params);
        published.set(params.uri, list);
        for (const waiter of waiting.splice(0)) waiter();
    });
    connection.listen();
    const initialized = await connection.sendRequest(lsp.InitializeRequest.type, {
        processId: process.pid,
        rootUri: pathToFileURL(folder).href,
        capabilities: {
            textDocument: {
                completion: { completionItem: { snippetSupport: true } },
                codeAction: { codeActionLiteralSupport: { codeActionKind: { valueSet: ['quickfix'] } },
                              disabledSupport: true },
            },
        },
        initializationOptions: options,
    });
    await connection.sendNotification(lsp.InitializedNotification.type, {});
    // The publication after `count` earlier ones of the document.
    const diagnostics = (uri, count) => new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no diagnostics for ${uri}`)), 20000);
        const look = () => {
            const list = published.get(uri) ?? [];
            if (list.length > count) {
                clearTimeout(timer);
                resolve(list[count]);
            } else {
                waiting.push(look);
            }
        };
        look();
    });
    const stop = async () => {
        await connection.sendRequest(lsp.ShutdownRequest.type);
        const ended = new Promise((resolve) => child.on('exit', resolve));
        await connection.sendNotification(lsp.ExitNotification.type);
        const status = await ended;
        connection.dispose();
        return status;
    };
    return { connection, initialized, diagnostics, stop };
}

function open(connection, uri, text) {
    return connection.sendNotification(lsp.DidOpenTextDocumentNotification.type, {
        textDocument: { uri, languageId: 'glommerax', version: 1, text },
    });
}

// The text once the edits are made, the last first.
function applyEdits(text, edits) {
    const lines = text.split('\n');
    const sorted = [...edits].sort((a, b) => b.range.start.line - a.range.start.line ||
                                             b.range.start.character - a.range.start.character);
    for (const { range, newText } of sorted) {
        const before = lines.slice(0, range.start.line).join('\n');
        const head = lines[range.start.line].slice(0, range.start.character);
        const tail = lines[range.end.line].slice(range.end.character);
        const after = lines.slice(range.end.line + 1);
        lines.splice(0, lines.length, ...(before ? before.split('\n') : []),
                     ...(head + newText + tail).split('\n'), ...after);
    }
    return lines.join('\n');
}

// The types the day allows, from the HELP report of glommerax-days.
function allowedTypes(date) {
    const report = execFileSync(days, ['--rules', date], { encoding: 'utf8' });
    const types = [];
    for (const line of report.split('\n')) {
        if (line.startsWith('RESTRICTIONS')) break;
        if (line.startsWith('- ')) types.push(line.slice(2));
    }
    return types;
}

const stars = [
    'COPY 5 TO CELL 1',
    'DECLARE CELL 1 AS count',
    'WHILE count > 0 DO GOSUB 20',
    'write char 10',
    'STOP',
    'LINE 20: WRITE CHAR 42',
    'SUB 1 FROM count',
    'GOTO 20',
    '',
].join('\n');
const starsUri = pathToFileURL(join(folder, 'stars.glx')).href;

test('diagnostics, their update, hover, completion and definition on 2020-04-05', async () => {
    const { connection, initialized, diagnostics, stop } = await startServer({
        options: { date: '2020-04-05' },
    });
    assert.equal(initialized.capabilities.textDocumentSync.change, lsp.TextDocumentSyncKind.Incremental);
    await open(connection, starsUri, stars);

    const first = await diagnostics(starsUri, 0);
    const lower = first.diagnostics.find((d) => d.message.includes('"write"'));
    assert.ok(lower, JSON.stringify(first.diagnostics));
    assert.deepEqual(lower.range, { start: { line: 3, character: 0 }, end: { line: 3, character: 5 } });
    assert.equal(lower.severity, lsp.DiagnosticSeverity.Error);
    assert.equal(lower.source, 'glommerax');
    assert.match(lower.message, /keywords are upper case \(WRITE\)/);

    // The lower-case word mended: the next set no longer holds it.
    await connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
        textDocument: { uri: starsUri, version: 2 },
        contentChanges: [{ range: { start: { line: 3, character: 0 }, end: { line: 3, character: 13 } },
                           text: 'WRITE CHAR 10' }],
    });
    const second = await diagnostics(starsUri, 1);
    assert.equal(second.version, 2);
    assert.deepEqual(second.diagnostics.map((d) => `${d.range.start.line}:${d.range.start.character}`),
                     ['2:19']);
    assert.match(second.diagnostics[0].message, /GOSUB are not allowed on 2020-04-05/);

    const hover = await connection.sendRequest(lsp.HoverRequest.type, {
        textDocument: { uri: starsUri }, position: { line: 2, character: 21 },
    });
    assert.match(hover.contents.value, /\*\*GOSUB\*\* is not allowed on 2020-04-05/);

    // At the start of a line only the forms of types the day allows.
    const allowed = allowedTypes('2020-04-05');
    const items = await connection.sendRequest(lsp.CompletionRequest.type, {
        textDocument: { uri: starsUri }, position: { line: 4, character: 0 },
    });
    const types = new Set(items.map((item) => item.detail.split(',')[0]));
    assert.deepEqual([...types].sort(), [...allowed].sort());
    assert.ok(!items.some((item) => item.label.startsWith('GOSUB')));

    const target = await connection.sendRequest(lsp.DefinitionRequest.type, {
        textDocument: { uri: starsUri }, position: { line: 7, character: 6 },
    });
    assert.equal(target.uri, starsUri);
    assert.equal(target.range.start.line, 5);

    // A date set through the configuration: the day changes and the
    // diagnostics with it.
    await connection.sendNotification(lsp.DidChangeConfigurationNotification.type, {
        settings: { glommerax: { date: '2024-08-02' } },
    });
    const third = await diagnostics(starsUri, 2);
    assert.ok(third.diagnostics.some((d) => /GOTO are not allowed on 2024-08-02/.test(d.message)),
              JSON.stringify(third.diagnostics));
    assert.equal(await stop(), 0);
});

test('the fit to the day, applied, makes the program load there', async () => {
    const { connection, diagnostics, stop } = await startServer({ options: { date: '2027-01-10' } });
    const text = readFileSync(join(examples, 'loops.glx'), 'utf8');
    const uri = pathToFileURL(join(folder, 'loops.glx')).href;
    await open(connection, uri, text);
    const published = await diagnostics(uri, 0);
    assert.ok(published.diagnostics.length > 0);
    const actions = await connection.sendRequest(lsp.CodeActionRequest.type, {
        textDocument: { uri },
        range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } },
        context: { diagnostics: [] },
    });
    const fit = actions.find((action) => action.title.startsWith('Fit this program to 2027-01-10'));
    assert.ok(fit, JSON.stringify(actions));
    const fitted = applyEdits(text, fit.edit.changes[uri]);
    const path = join(folder, 'fitted.glx');
    writeFileSync(path, fitted);
    const checked = spawnSync(check, [path, '--for', '2027-01-10'], { cwd: folder, encoding: 'utf8' });
    assert.equal(checked.status, 0, checked.stdout);
    assert.equal(await stop(), 0);
});

test('at local midnight the next day\'s diagnostics come', async () => {
    const { connection, diagnostics, stop } = await startServer({
        options: {},
        binary: dated,
        env: { TZ: 'UTC', GLOMMERAX_TEST_NOW: '2024-08-01T23:59:58' },
    });
    const uri = pathToFileURL(join(folder, 'jumps.glx')).href;
    await open(connection, uri, 'GOTO 1\nGOSUB 1\n');
    const before = await diagnostics(uri, 0);
    assert.ok(before.diagnostics.some((d) => d.message.includes('not allowed on 2024-08-01')));
    const after = await diagnostics(uri, 1);
    assert.ok(after.diagnostics.some((d) => d.message.includes('not allowed on 2024-08-02')),
              JSON.stringify(after.diagnostics));
    assert.equal(await stop(), 0);
});

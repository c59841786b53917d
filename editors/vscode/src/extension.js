// The GLOMMERAX extension: starts glommerax-lsp for .glx documents and
// passes it the day and the include folder from the settings.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate() {
    const settings = vscode.workspace.getConfiguration('glommerax');
    const serverOptions = {
        command: settings.get('server.path') || 'glommerax-lsp',
        transport: TransportKind.stdio,
    };
    const clientOptions = {
        documentSelector: [
            { scheme: 'file', language: 'glommerax' },
            { scheme: 'untitled', language: 'glommerax' },
        ],
        // A changed setting reaches the server, which checks again.
        synchronize: { configurationSection: 'glommerax' },
        initializationOptions: {
            date: settings.get('date'),
            includeFolder: settings.get('includeFolder'),
        },
    };
    client = new LanguageClient('glommerax', 'GLOMMERAX', serverOptions, clientOptions);
    return client.start();
}

function deactivate() {
    return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };

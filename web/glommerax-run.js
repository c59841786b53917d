// Runs one of the WebAssembly tools as a process of its own: a fresh module
// instance with its own memory, the program's files in a working folder, the
// given standard input and environment, and standard output handed on a
// write at a time, as the process writes it. The page's worker and the
// tests under node both run programs through this one function.
(function (root) {
    "use strict";

    const kWorkingFolder = "/program";
    // The runtime starts with a few variables of its own; a program's
    // conditions must see only those that the user gave.
    const kRuntimeVariables = ["USER", "LOGNAME", "PATH", "PWD", "HOME", "LANG", "_"];

    // Strings hold one byte per character (0 to 255), as the environment and
    // the file names of a process are bytes, not text.
    function bytesOfBinaryString(text) {
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
        return bytes;
    }

    function placeFiles(FS, files) {
        FS.mkdir(kWorkingFolder);
        FS.chdir(kWorkingFolder);
        for (const file of files) {
            const slash = file.name.lastIndexOf("/");
            if (slash > 0) FS.mkdirTree(kWorkingFolder + "/" + file.name.slice(0, slash));
            if (file.folder) {
                FS.mkdirTree(kWorkingFolder + "/" + file.name);
            } else {
                FS.writeFile(kWorkingFolder + "/" + file.name, file.bytes);
            }
        }
    }

    function setEnvironment(ENV, environment) {
        for (const name of kRuntimeVariables) ENV[name] = undefined;
        for (const [name, value] of Object.entries(environment || {})) ENV[name] = value;
    }

    // Each write the process makes to standard output is handed on whole,
    // as one block: the interpreter writes its output out when its buffer
    // of 64 KiB is full and, built for the playground, what it holds every
    // 50 ms or so while it runs: a long run costs one message per block, not
    // one per byte, and a run that is ended early has shown what it wrote.
    function makeOutput(onOutput) {
        const kept = [];
        return {
            write(bytes) {
                const block = bytes.slice();
                if (onOutput) onOutput(block);
                else kept.push(block);
            },
            finish() {
                const total = kept.reduce((sum, part) => sum + part.length, 0);
                const all = new Uint8Array(total);
                let at = 0;
                for (const part of kept) {
                    all.set(part, at);
                    at += part.length;
                }
                return all;
            },
        };
    }

    // The runtime's device hands a write on byte by byte; standard output's
    // stream takes each write whole instead. A file opened on /dev/stdout
    // still goes through the device, byte by byte.
    function writeWhole(stream, output) {
        stream.stream_ops = {
            ...stream.stream_ops,
            write(_stream, heap, offset, length) {
                output.write(new Uint8Array(heap.buffer, heap.byteOffset + offset, length));
                return length;
            },
        };
    }

    // A traced run's standard error, JSON an object a line, handed on in
    // blocks of whole lines; and at once after the line that says the trace
    // was cut, since a run may go on for ever after it and write no more.
    function makeTraceStream(onBlock) {
        const kBlock = 1 << 16;
        const kCut = Array.from('{"cut"', (character) => character.charCodeAt(0));
        let bytes = new Uint8Array(kBlock);
        let used = 0;
        let lineStart = 0;
        const lineIsCut = () =>
            used - lineStart > kCut.length && kCut.every((code, i) => bytes[lineStart + i] === code);
        function handOn() {
            if (used > 0) onBlock(bytes.slice(0, used));
            used = 0;
            lineStart = 0;
        }
        return {
            write(byte) {
                if (used === bytes.length) {
                    const larger = new Uint8Array(bytes.length * 2);
                    larger.set(bytes);
                    bytes = larger;
                }
                bytes[used++] = byte & 0xff;
                if (byte !== 10) return;
                if (used >= kBlock || lineIsCut()) handOn();
                else lineStart = used;
            },
            finish: handOn,
        };
    }

    // run: {factory, wasmModule (a compiled WebAssembly.Module), args, files: [{name, bytes} | {name, folder:true}],
    //       stdin: Uint8Array, environment: {name: binary string},
    //       closeStdin, closeStdout, onOutput(Uint8Array), onErrorByte(byte), collect: [name]}
    // Answers {status, stdout (when no onOutput), stderr, failure, files},
    // with the bytes of each collected file after the run (null if none);
    // with onErrorByte, each byte of standard error goes there instead of
    // into stderr.
    async function runTool(run) {
        const stdout = makeOutput(run.onOutput);
        let stderr = "";
        const input = run.stdin || new Uint8Array(0);
        let inputAt = 0;
        const options = {
            noInitialRun: true,
            print: (line) => (stderr += line + "\n"),
            printErr: (line) => (stderr += line + "\n"),
            preRun: [
                (module) => {
                    const { FS, ENV } = module;
                    FS.init(
                        () => (inputAt < input.length ? input[inputAt++] : null),
                        (byte) => stdout.write(Uint8Array.of(byte)),
                        run.onErrorByte || ((byte) => (stderr += String.fromCharCode(byte & 0xff)))
                    );
                    writeWhole(FS.getStream(1), stdout);
                    if (run.closeStdin) FS.close(FS.getStream(0));
                    if (run.closeStdout) FS.close(FS.getStream(1));
                    setEnvironment(ENV, run.environment);
                    placeFiles(FS, run.files || []);
                },
            ],
        };
        // The module is compiled once by the caller; each run instantiates
        // it afresh.
        options.instantiateWasm = (imports, receive) => {
            WebAssembly.instantiate(run.wasmModule, imports).then((instance) => receive(instance));
            return {};
        };
        const module = await run.factory(options);
        let status = 0;
        let failure = null;
        try {
            status = module.callMain(run.args);
        } catch (error) {
            // A trap (the engine's own stack ran out, or an abort) is a crash
            // of the process: it is reported, never taken for a result.
            failure = String(error && error.message ? error.message : error);
        }
        const files = {};
        for (const name of run.collect || []) {
            try {
                files[name] = module.FS.readFile(kWorkingFolder + "/" + name);
            } catch (error) {
                files[name] = null;
            }
        }
        return { status, stdout: stdout.finish(), stderr, failure, files };
    }

    const api = { runTool, makeTraceStream, bytesOfBinaryString, kWorkingFolder };
    if (typeof module !== "undefined" && module.exports) module.exports = api;
    else root.GlommeraxRun = api;
})(typeof self !== "undefined" ? self : this);

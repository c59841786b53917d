#!/usr/bin/env python3
"""How long glommerax-lsp takes from a change to the diagnostics it
publishes for it: a program of N lines is opened, then one of its lines is
changed ROUNDS times, and each time the clock runs from the change's last
byte to the diagnostics' arrival (the 15 ms wait for more typing included).
Prints the median and the slowest round, and the median of the server's
own processor time for a change (from /proc/PID/schedstat), which the
machine's load does not stretch.

usage: bench/lsp_latency.py SERVER LINES [ROUNDS] [--errors]
--errors writes a loop form the day does not allow, one in five lines, so
that the check also asks the fit for its note (up to 20,000 lines), and, one
in five lines, a name of its own that is declared nowhere, so that every
change brings a warning for each of them (a form the day forbids is one
error, however often it is written)."""
import json
import os
import select
import statistics
import subprocess
import sys
import time

DAY = "2020-04-05"


def program(lines, errors):
    body = ["DECLARE CELL 1 AS counter", "LINE 10: ADD 1 TO CELL 2"]
    loop = "REPEAT ADD 1 TO CELL 3 UNTIL CELL 3 > 2" if errors else "WHILE CELL 3 < 2 DO ADD 1 TO CELL 3"
    copy = "COPY 7 TO undeclared{}" if errors else "COPY 7 TO CELL 4"
    shapes = ["ADD 3 TO counter", "IF CELL 2 > 5 THEN WRITE INTEGER CELL 2", loop, copy, "GOTO 10"]
    while len(body) < lines:
        body.append(shapes[len(body) % len(shapes)].format(len(body)))
    return "\n".join(body) + "\n"


class Client:
    def __init__(self, server):
        self.process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""

    def send(self, message):
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def receive(self):
        while True:
            if b"\r\n\r\n" in self.buffer:
                header, rest = self.buffer.split(b"\r\n\r\n", 1)
                length = int(header.split(b":")[1])
                if len(rest) >= length:
                    self.buffer = rest[length:]
                    return json.loads(rest[:length])
            select.select([self.process.stdout], [], [])
            self.buffer += os.read(self.process.stdout.fileno(), 1 << 20)

    # Every thread's: the server works on a thread of its own under a
    # sanitizer.
    def processor_ms(self):
        total = 0
        tasks = f"/proc/{self.process.pid}/task"
        for task in os.listdir(tasks):
            with open(f"{tasks}/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        return total / 1e6

    def published(self):
        while True:
            message = self.receive()
            if message.get("method") == "textDocument/publishDiagnostics":
                return message["params"]


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    server, lines = arguments[0], int(arguments[1])
    rounds = int(arguments[2]) if len(arguments) > 2 else 9
    errors = "--errors" in sys.argv
    client = Client(server)
    client.send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                 "params": {"capabilities": {}, "initializationOptions": {"date": DAY}}})
    client.receive()
    client.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    uri = "file:///nowhere/bench.glx"
    client.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                 "params": {"textDocument": {"uri": uri, "languageId": "glommerax", "version": 1,
                                             "text": program(lines, errors)}}})
    client.published()
    times = []
    processor = []
    for version in range(2, rounds + 2):
        line = lines // 2
        text = "COPY %d TO CELL 4" % version
        start = time.perf_counter()
        used = client.processor_ms()
        client.send({"jsonrpc": "2.0", "method": "textDocument/didChange",
                     "params": {"textDocument": {"uri": uri, "version": version},
                                "contentChanges": [{"range": {"start": {"line": line, "character": 0},
                                                              "end": {"line": line, "character": 99}},
                                                    "text": text}]}})
        params = client.published()
        times.append((time.perf_counter() - start) * 1000)
        processor.append(client.processor_ms() - used)
        assert params["version"] == version
    client.send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    client.receive()
    client.send({"jsonrpc": "2.0", "method": "exit"})
    client.process.wait()
    print(f"{lines} lines{' with errors' if errors else ''}: median {statistics.median(times):.1f} ms, "
          f"slowest {max(times):.1f} ms over {rounds} changes ({len(params['diagnostics'])} diagnostics); "
          f"the server's processor time {statistics.median(processor):.1f} ms a change")


if __name__ == "__main__":
    main()

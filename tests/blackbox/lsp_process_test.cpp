// glommerax-lsp as a process: the framing on its real standard streams, its
// exit statuses and its arguments. What it answers is held by tests/lsp.
#include <gtest/gtest.h>

#include <string>

#include "support/process_runner.h"

namespace {

// Holds whole conversations with the language server: framed messages are joined into one string,
// given to the process as standard input, and the output is examined once it has ended. This
// function puts the length header before a JSON body, counting bytes as the protocol does, and
// bodiesOf takes the headers off again. The tests therefore rest on the number and order of the
// bodies and on the exit status.
std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The date is fixed so that the diagnostics do not depend on the day the tests run.
const std::string kInitialize =
    framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{},)"
           R"("initializationOptions":{"date":"2020-04-05"}}})");
// The text travels inside the message, so the file need not exist. In the raw string \n stays a
// JSON escape, which the server decodes to a line feed.
const std::string kOpen = framed(
    R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
    R"({"uri":"file:///nowhere/p.glx","languageId":"glommerax","version":1,"text":"write char 10\n"}}})");
// A request about the document has it checked first, and published.
const std::string kSymbols = framed(
    R"({"jsonrpc":"2.0","id":3,"method":"textDocument/documentSymbol","params":{"textDocument":)"
    R"({"uri":"file:///nowhere/p.glx"}}})");
const std::string kShutdown = framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
// Without an id this is a notification and gets no answer, unlike shutdown.
const std::string kExit = framed(R"({"jsonrpc":"2.0","method":"exit"})");

ProcessResult runServer(const std::string& input, const std::vector<std::string>& arguments = {}) {
    TemporaryFolder folder;
    ProcessRun run;
    run.executable = GLOMMERAX_LSP_BINARY;
    run.arguments = arguments;
    run.workingDirectory = folder.path();
    run.standardInput = input;
    run.timeoutSeconds = 60;
    return runProcessAndWait(run);
}

// Every answer framed, in order; nothing else on standard output.
std::vector<std::string> bodiesOf(const std::string& output) {
    // Broken framing comes back as a single entry that describes it, in place of the bodies read
    // so far.
    std::vector<std::string> bodies;
    size_t at = 0;
    while (at < output.size()) {
        const std::string field = "Content-Length: ";
        if (output.compare(at, field.size(), field) != 0) return {"unframed: " + output.substr(at)};
        size_t end = output.find("\r\n\r\n", at);
        if (end == std::string::npos) return {"no header end"};
        // For "Content-Length: 36" the digits start 16 bytes in and end is 18 bytes in, so the
        // body starts at 22 and the next header at 58.
        size_t length = std::stoul(output.substr(at + field.size(), end - at - field.size()));
        bodies.push_back(output.substr(end + 4, length));
        at = end + 4 + length;
    }
    return bodies;
}

TEST(LanguageServerProcess, AnswersEachRequestFramedAndEndsCleanlyAfterShutdown) {
    ProcessResult result =
        runServer(kInitialize + kOpen + kSymbols + kShutdown + kExit, {"--stdio"});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    std::vector<std::string> bodies = bodiesOf(result.standardOutput);
    // Five messages give four bodies: answers to the three requests, and the published
    // diagnostics, which come before the symbols. Opening and exit are notifications.
    ASSERT_EQ(bodies.size(), 4u) << result.standardOutput;
    EXPECT_NE(bodies[0].find(R"("id":1)"), std::string::npos);
    EXPECT_NE(bodies[0].find(R"("serverInfo":{"name":"glommerax-lsp")"), std::string::npos);
    EXPECT_NE(bodies[1].find(R"("method":"textDocument/publishDiagnostics")"), std::string::npos);
    EXPECT_NE(bodies[1].find("keywords are upper case (WRITE)"), std::string::npos);
    EXPECT_EQ(bodies[2], R"({"id":3,"jsonrpc":"2.0","result":[]})");
    EXPECT_EQ(bodies[3], R"({"id":2,"jsonrpc":"2.0","result":null})");
}

TEST(LanguageServerProcess, EndsWithOneWhenTheClientLeavesWithoutShutdown) {
    EXPECT_EQ(runServer(kInitialize + kExit).exitStatus, 1);
    // Here the input simply ends, without even an exit. The status is 1 again, but the answer to
    // initialize must still have been written.
    ProcessResult gone = runServer(kInitialize);
    EXPECT_EQ(gone.exitStatus, 1);
    EXPECT_EQ(bodiesOf(gone.standardOutput).size(), 1u);
}

TEST(LanguageServerProcess, SkipsBrokenFramingAndSaysSoOnStandardError) {
    // One header has a length that is no number, the other has no length at all. The four bodies
    // are two answers and two errors; -32700 is the JSON-RPC code for a parse error. Status 0
    // shows that shutdown and exit were still understood.
    ProcessResult result = runServer("Content-Length: x\r\n\r\n" + kInitialize +
                                     "Content-Type: y\r\n\r\n" + kShutdown + kExit);
    EXPECT_EQ(result.exitStatus, 0);
    std::vector<std::string> bodies = bodiesOf(result.standardOutput);
    ASSERT_EQ(bodies.size(), 4u) << result.standardOutput;
    EXPECT_NE(bodies[0].find("-32700"), std::string::npos) << bodies[0];
    EXPECT_NE(
        result.standardError.find("glommerax-lsp: skipped a Content-Length that is no number"),
        std::string::npos)
        << result.standardError;
}

TEST(LanguageServerProcess, RefusesArgumentsItDoesNotTake) {
    // A wrong argument puts the usage on standard error with status 2, while --help puts it on
    // standard output with status 0.
    ProcessResult result = runServer("", {"--port=5"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError,
              "glommerax-lsp: unknown argument --port=5\nusage: glommerax-lsp [--stdio] [--help] "
              "[--version]\n");
    ProcessResult help = runServer("", {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.standardOutput.rfind("usage: glommerax-lsp", 0), 0u);
}

}  // namespace

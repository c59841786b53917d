/*
 * Runs the language server as one loop: it does the work that is due, sends what the server has
 * queued, then sleeps in poll until input arrives or the next work falls due. The arguments are
 * dealt with first, while standard output is still the real one. After that the standard streams
 * move to descriptors of their own and the loop starts, with a Session carrying the descriptors
 * and the clock in and the exit status out.
 */
#include "lsp/main_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/process.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

const char kUsage[] = "usage: glommerax-lsp [--stdio] [--help] [--version]\n";

const char kHelp[] =
    "The language server of GLOMMERAX: speaks the Language Server Protocol on\n"
    "standard input and output, for an editor to start. It checks each open\n"
    "document as glommerax-check does, on the day the editor sets\n"
    "(\"glommerax.date\") or else today, checking again at local midnight, and\n"
    "answers hovers, completion, quick fixes, the fit to the day, definitions\n"
    "and the outline. Includes are taken from the workspace folder unless\n"
    "\"glommerax.includeFolder\" names another. Messages go to standard error.\n"
    "Exit status: 0 after shutdown and exit, 1 when the client left without\n"
    "shutdown, 2 for wrong arguments.\n";

// Reaches serve through an untyped pointer. The status stays 1 unless the server is told to exit,
// so a lost client or a failed write ends with 1.
struct Session {
    int input;
    int output;
    const Clock* clock;
    int status = 1;
};

// A write may take fewer bytes than it was given, so the loop goes on from where the last one
// stopped; an interrupted call is simply repeated.
bool writeAll(int output, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t now = ::write(output, bytes.data() + written, bytes.size() - written);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) return false;
        written += static_cast<size_t>(now);
    }
    return true;
}

// The announced length counts the bytes of the body, not its characters. After a failed write the
// remaining messages are not tried, and the queue is emptied either way.
bool sendAll(int output, Server& server) {
    bool sent = true;
    for (const std::string& body : server.outgoing) {
        std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        if (sent) sent = writeAll(output, framed);
    }
    server.outgoing.clear();
    return sent;
}

// Reads what has come and hands each whole message to the server; false when
// the client has gone.
bool readMessages(int input, MessageReader& reader, Server& server, int output) {
    char bytes[1 << 16];
    ssize_t size = ::read(input, bytes, sizeof bytes);
    // An interrupted read, or one with nothing ready, does not mean that the client has gone; the
    // loop polls again.
    if (size < 0) return errno == EINTR || errno == EAGAIN;
    if (size == 0) return false;
    reader.feed(bytes, static_cast<size_t>(size));
    // One read can bring several messages or only a part of one. The answers to each message are
    // sent before the next is taken, and nothing is taken after exit.
    while (server.takeNext(reader)) {
        if (!sendAll(output, server) || server.exited()) return true;
    }
    return true;
}

void serve(void* raw) {
    auto* session = static_cast<Session*>(raw);
    Server server(*session->clock);
    MessageReader reader;
    for (;;) {
        // The wait is in milliseconds, and -1 means that no work is waiting, which poll takes as
        // no time limit. What the due work queued is sent before the sleep, or it would lie there
        // until poll returns.
        int wait = static_cast<int>(server.runDueWork());
        if (!sendAll(session->output, server)) return;
        server.letGoOfOldAnalyses();
        pollfd ready{session->input, POLLIN, 0};
        int polled = ::poll(&ready, 1, wait);
        if (polled < 0 && errno != EINTR) return;
        if (polled > 0) {
            // A closed input wakes poll as well; the read then gives 0 bytes and the loop ends.
            bool open = readMessages(session->input, reader, server, session->output);
            if (server.exited()) {
                session->status = server.exitStatus();
                return;
            }
            if (!open) return;
        }
    }
}

// The protocol keeps the process's standard streams to itself: whatever the
// language's own code would print or read goes to /dev/null instead.
bool takeStandardStreams(int& input, int& output) {
    // The copies are numbered 3 or higher, so neither can land on a standard descriptor that dup2
    // replaces below.
    input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (input < 0 || output < 0 || nothing < 0) return false;
    bool moved = ::dup2(nothing, STDIN_FILENO) >= 0 && ::dup2(nothing, STDOUT_FILENO) >= 0;
    ::close(nothing);
    return moved;
}

}  // namespace

int runLanguageServer(int argc, char** argv, const Clock& clock) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::printf("glommerax-lsp %s\n", serverVersion());
            return 0;
        }
        // Clients that start a server name the transport, and some their own
        // process; standard input and output are the one transport here.
        if (std::strcmp(argument, "--stdio") == 0 ||
            std::strncmp(argument, "--clientProcessId", 17) == 0) {
            // For the process id only the first 17 characters are compared, so
            // --clientProcessId=42 passes as well.
            continue;
        }
        std::fprintf(stderr, "glommerax-lsp: unknown argument %s\n%s", argument, kUsage);
        return 2;
    }
    Session session{-1, -1, &clock};
    if (!takeStandardStreams(session.input, session.output)) {
        std::fprintf(stderr, "glommerax-lsp: cannot take standard input and output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    runOnTheInterpretersStack(serve, &session);
    return session.status;
}

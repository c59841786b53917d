#include "driver/process.h"

#include <strings.h>

#include <csignal>
#include <cstdlib>
#include <new>

#include "core/console.h"
#include "core/stack_guard.h"
#include "day/day_random.h"
#include "interp/code.h"
#include "interp/name_table.h"
#include "lang/messages.h"
#include "state/interpreter.h"

namespace {

struct CommandLine {
    int argc;
    char** argv;
};

bool lastLoadSucceeded = false;

void loadAndRun(const char* sourcePath) {
    lastLoadSucceeded = interpreter.loadProgram(sourcePath);
    if (lastLoadSucceeded) {
        interpreter.runProgram();
    } else {
        console::print("%s%s", messages::kUnableToReadFile, sourcePath);
    }
    // The program is over: its instructions are released here rather than
    // left behind, so nothing is lost at process end.
    programCode.clear();
    interpreter.program.deleteAll();
}

// Memory that runs out leaves nothing sound to go on with: the process ends
// with a message and, like every other end, with status 0.
[[noreturn]] void outOfMemory() {
    console::writeText(messages::kOutOfMemory);
    console::flush();
    std::_Exit(0);
}

void runCommandLine(void* raw) {
    const auto* commandLine = static_cast<const CommandLine*>(raw);
    if (commandLine->argc != 2) {
        console::writeText(messages::kUsage);
    } else if (strcasecmp(commandLine->argv[1], messages::kHelpArgument) == 0) {
        interpreter.printDailyReport();
    } else {
        loadAndRun(commandLine->argv[1]);
    }
    console::flush();
}

}  // namespace

void startUp(const CalendarDate& date) {
    dayRandom.seed(date);
    // The name table and the interpreter's program are built empty by static
    // construction; the rules need the seeded generator.
    interpreter.drawDailyRules();
}

int runProcess(int argc, char** argv, const CalendarDate& date) {
    // A reader that goes away must not kill the process; the console ends it
    // quietly when output fails. Nor must a limit on the size of files: a
    // write past it fails instead, as a write to a full disk does.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::set_new_handler(outOfMemory);
    console::reserveStandardStreams();
    startUp(date);
    CommandLine commandLine{argc, argv};
    // Programs recurse through GOSUB and nest bodies deeply: run them on a
    // stack that is large enough, with the guard watching it.
    stack_guard::runOnLargeStack(runCommandLine, &commandLine);
    console::flush();
    return 0;
}

void runOnTheInterpretersStack(void (*work)(void*), void* data) {
    std::signal(SIGPIPE, SIG_IGN);
    console::reserveStandardStreams();
    stack_guard::runOnLargeStack(work, data);
}

bool lastProgramLoaded() { return lastLoadSucceeded; }

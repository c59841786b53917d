#include "days/days_run.h"

#include <cstdio>

#include "core/console.h"
#include "driver/process.h"
#include "interp/run_error.h"
#include "state/interpreter.h"

namespace {

// Standard output is written first, so that on a terminal each message
// stands after the output that came before it.
class ErrorTracer : public RunErrorObserver {
public:
    explicit ErrorTracer(const char* path) : sourcePath(path) {}

    void runError(const char* message, int32_t line) override {
        console::flush();
        std::fprintf(stderr, "%s: line %ld: %s\n", sourcePath, static_cast<long>(line), message);
    }

private:
    const char* sourcePath;
};

}  // namespace

int runOnDay(const char* sourcePath, const CalendarDate& date, bool traceErrors) {
    ErrorTracer tracer(sourcePath);
    if (traceErrors) interpreter.runErrorObserver = &tracer;
    char name[] = "glommerax";
    char* arguments[] = {name, const_cast<char*>(sourcePath), nullptr};
    int status = runProcess(2, arguments, date);
    interpreter.runErrorObserver = nullptr;
    // Standard output is the interpreter's whatever happens; the status
    // says whether the program was rejected at load.
    return lastProgramLoaded() ? status : 1;
}

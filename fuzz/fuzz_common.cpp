#include "fuzz_common.h"

#include <stdlib.h>
#include <unistd.h>

#include "app/interpreter.h"
#include "app/process.h"
#include "core/console.h"
#include "interp/cells.h"
#include "interp/name_table.h"

namespace fuzz_support {

namespace {
std::string discarded;
}

void beginRun(const std::string& standardInput) {
    discarded.clear();
    console::captureOutput(&discarded);
    console::provideInput(standardInput);
}

void endRun() {
    console::flush();
    console::captureOutput(nullptr);
    interpreter.lineIndex.clear();
    interpreter.program.deleteAll();
    interpreter.current = nullptr;
    interpreter.runDepth = 0;
    nameTable.clear();
    cells.clear();
}

void useRulesPickedBy(uint8_t high, uint8_t low) {
    CalendarDate date;
    dateFromYmd(2000, 1, 1, date);
    startUp(addDays(date, ((high << 8) | low) % 3653));
}

const std::string& workFolder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/glommerax-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        std::string path = made == nullptr ? "/tmp" : made;
        if (chdir(path.c_str()) != 0) return std::string("/tmp");
        return path;
    }();
    return folder;
}

}  // namespace fuzz_support

#include "fuzz_common.h"

#include <stdlib.h>
#include <unistd.h>

#include "core/console.h"
#include "driver/process.h"
#include "interp/cells.h"
#include "interp/code.h"
#include "interp/name_table.h"
#include "state/interpreter.h"

namespace fuzz_support {

namespace {

std::string discarded;

// The civil date `days` days after 1970-01-01, by the usual era arithmetic.
CalendarDate dateAfterEpoch(long days) {
    long shifted = days + 719468;
    long era = shifted / 146097;
    long dayOfEra = shifted - era * 146097;
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long monthShifted = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * monthShifted + 2) / 5 + 1);
    int month = static_cast<int>(monthShifted < 10 ? monthShifted + 3 : monthShifted - 9);
    int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    return date;
}

}  // namespace

void beginRun(const std::string& standardInput) {
    discarded.clear();
    console::captureOutput(&discarded);
    console::provideInput(standardInput);
}

void endRun() {
    console::flush();
    console::captureOutput(nullptr);
    programCode.clear();
    interpreter.program.deleteAll();
    interpreter.runDepth = 0;
    nameTable.clear();
    cells.clear();
}

void useRulesPickedBy(uint8_t high, uint8_t low) {
    startUp(dateAfterEpoch((long{high} << 8) | low));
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

/*
 * Words why a program is rejected or its source cannot be read; the check's diagnostics are
 * filtered down to distinct errors, in the order they came.
 */
#include "days/days_reasons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "check/checker.h"

std::vector<std::string> reasonsOfRejection(const char* sourcePath, const CalendarDate& date) {
    // The day's line gives the fit's verdict.
    return reasonsAmong(checkProgram(sourcePath, date, FitNote::LeftOut));
}

// Only errors are reasons.
std::vector<std::string> reasonsAmong(const std::vector<Diagnostic>& diagnostics) {
    std::vector<std::string> reasons;
    std::set<std::string> seen;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity != Severity::Error) continue;
        if (!seen.insert(diagnostic.message).second) continue;
        reasons.push_back(shownOnTerminal(diagnostic.file + ":" + std::to_string(diagnostic.line) +
                                          ":" + std::to_string(diagnostic.column) + ": " +
                                          diagnostic.message));
    }
    return reasons;
}

// A folder opens like a file, but reading it fails.
std::string whySourceIsUnreadable(const char* sourcePath) {
    std::FILE* file = std::fopen(sourcePath, "rt");
    if (file == nullptr) return std::strerror(errno);
    std::fgetc(file);
    // errno is saved before fclose, which may change it. An empty file sets no error and counts as
    // readable.
    int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    return error != 0 ? std::strerror(error) : "";
}

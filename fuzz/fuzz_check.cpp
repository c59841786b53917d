// glommerax-check on arbitrary files. The first two bytes pick the day; the
// rest is cut at a line "=====" into the source prog.glx and the file b,
// which it may include (##<b.). Whatever the bytes, the check ends, reports
// only places that exist and shows them safely; and it finds an error
// exactly when the interpreter's own load on that day fails.
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/source_excerpt.h"
#include "fuzz_common.h"

namespace {

constexpr const char kSource[] = "prog.glx";

// The length of the well-formed UTF-8 sequence at `at` and its code point,
// or 0 when none starts there.
size_t sequenceAt(std::string_view text, size_t at, uint32_t& codePoint) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char lead = byte(0);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || at + length > text.size()) return 0;
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool fits = codePoint >= smallest[length] && codePoint <= 0x10FFFF &&
                (codePoint < 0xD800 || codePoint > 0xDFFF);
    return fits ? length : 0;
}

// Valid UTF-8 without a code point that `forbidden` names.
template <typename Forbidden>
bool validUtf8Without(std::string_view text, const Forbidden& forbidden) {
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        size_t length = sequenceAt(text, at, codePoint);
        if (length == 0 || forbidden(codePoint)) return false;
        at += length;
    }
    return true;
}

// What a terminal acts on: C0 and C1 control characters and DEL.
bool isTerminalControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// The form with source lines: its own line feeds and nothing else that acts.
bool breaksTerminalLines(uint32_t codePoint) {
    return codePoint != '\n' && isTerminalControl(codePoint);
}

// JSON strings hold no raw C0 control character; the document's own line
// feeds stand between its objects.
bool breaksJson(uint32_t codePoint) { return codePoint < 0x20 && codePoint != '\n'; }

void checkReports(const std::vector<Diagnostic>& diagnostics, const std::string& day) {
    for (const Diagnostic& diagnostic : diagnostics) {
        std::string line = formatDiagnostic(diagnostic);
        if (diagnostic.line < 1 || diagnostic.column < 1) {
            fuzz_support::reportFinding(
                "on " + day +
                " the check reports a place before the first line or column: " + line);
        }
        if (!validUtf8Without(line, isTerminalControl)) {
            fuzz_support::reportFinding("on " + day +
                                        " a line of the report is not shown safely: " + line);
        }
        std::string excerpt = formatWithSource(diagnostic, Colour::Off);
        if (!validUtf8Without(excerpt, breaksTerminalLines)) {
            fuzz_support::reportFinding(
                "on " + day + " a source line of the report is not shown safely: " + excerpt);
        }
    }
    if (!validUtf8Without(formatJson(diagnostics), breaksJson)) {
        fuzz_support::reportFinding(
            "on " + day + " the JSON report is not valid UTF-8 free of raw control characters");
    }
}

std::string errorsOf(const std::vector<Diagnostic>& diagnostics) {
    std::string errors;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == Severity::Error) errors += formatDiagnostic(diagnostic) + "\n";
    }
    return errors;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUpForFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CalendarDate date = fuzz_support::datePickedBy(data[0], data[1]);
    std::string day = isoDate(date);
    fuzz_support::writeFilesFrom(
        std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), {kSource, "b"});
    fuzz_support::beginRun("");
    std::vector<Diagnostic> diagnostics = checkProgram(kSource, date);
    checkReports(diagnostics, day);
    std::string messages;
    bool loads = fuzz_support::interpreterLoads(kSource, date, messages);
    fuzz_support::endRun();
    fuzz_support::tally(loads ? "loads" : "rejected");
    if (loads && hasErrors(diagnostics)) {
        fuzz_support::reportFinding("on " + day + " the program loads, but the check finds:\n" +
                                    errorsOf(diagnostics));
    }
    if (!loads && !hasErrors(diagnostics)) {
        fuzz_support::reportFinding(
            "on " + day + " the check finds no error, but the interpreter prints:\n" + messages);
    }
    return 0;
}

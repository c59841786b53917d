#include "check/source_excerpt.h"

#include <algorithm>

#include "core/utf8.h"

namespace {

constexpr char kBold[] = "\x1b[1m";
constexpr char kCaretColour[] = "\x1b[1;32m";
constexpr char kPlain[] = "\x1b[0m";

// A line longer than this is shown cut to the part around the column, so
// that a long line does not fill the screen for one caret.
constexpr size_t kShownBytes = 160;
constexpr size_t kBytesBeforeColumn = 60;
constexpr char kCut[] = "...";

const char* colourOf(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "\x1b[1;31m";
        case Severity::Warning:
            return "\x1b[1;35m";
        case Severity::Note:
            return "\x1b[1;36m";
    }
    return kBold;
}

std::string painted(const std::string& text, const char* colour, Colour on) {
    return on == Colour::On ? colour + text + kPlain : text;
}

// The first byte of the UTF-8 character that holds the byte at `at`.
size_t characterStart(const std::string& text, size_t at) {
    while (at > 0 && at < text.size() &&
           utf8::isContinuation(static_cast<unsigned char>(text[at]))) {
        --at;
    }
    return at;
}

size_t widthOf(const std::string& shown) {
    size_t width = 0;
    for (char byte : shown) width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// The text as a terminal may show it, its tabs made blanks up to the next
// multiple of 8, so that the line and the caret under it line up whatever
// stands before them.
std::string shownLine(const std::string& text) {
    std::string shown;
    size_t start = 0;
    for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1) {
        shown += shownOnTerminal(text.substr(start, tab - start));
        shown += std::string(8 - widthOf(shown) % 8, ' ');
    }
    return shown + shownOnTerminal(text.substr(start));
}

}  // namespace

std::string formatWithSource(const Diagnostic& diagnostic, Colour colour) {
    std::string place = shownOnTerminal(diagnostic.file) + ":" + std::to_string(diagnostic.line) +
                        ":" + std::to_string(diagnostic.column) + ":";
    std::string out = painted(place, kBold, colour) + " " +
                      painted(std::string(severityName(diagnostic.severity)) + ":",
                              colourOf(diagnostic.severity), colour) +
                      " " + painted(shownOnTerminal(diagnostic.message), kBold, colour) + "\n";
    std::string text = diagnostic.sourceText;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) return out;
    size_t inLine = static_cast<size_t>(std::max(diagnostic.column, 1)) - 1;
    size_t kept = diagnostic.sourceTextStart;
    size_t column = std::min(inLine > kept ? inLine - kept : 0, text.size());
    size_t from = 0;
    size_t to = text.size();
    if (text.size() > kShownBytes) {
        from = column > kBytesBeforeColumn ? characterStart(text, column - kBytesBeforeColumn) : 0;
        to = characterStart(text, std::min(text.size(), from + kShownBytes));
    }
    std::string cut = from > 0 || kept > 0 ? kCut : "";
    size_t before = widthOf(shownLine(cut + text.substr(from, column - from)));
    std::string shown =
        shownLine(cut + text.substr(from, to - from)) + (to < text.size() ? kCut : "");
    std::string number = std::to_string(diagnostic.line);
    std::string gutter(number.size() < 5 ? 5 - number.size() : 0, ' ');
    out += gutter + number + " | " + shown + "\n";
    out += gutter + std::string(number.size(), ' ') + " | " + std::string(before, ' ') +
           painted("^", kCaretColour, colour) + "\n";
    return out;
}

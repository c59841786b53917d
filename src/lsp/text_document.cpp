/*
 * Keeps a document as UTF-8 bytes and translates between byte offsets and the line and UTF-16
 * character pairs an editor counts in. Every change of the text ends in findLines(), because
 * line(), offsetOf(), positionOf() and end() rely on the line starts it records. Both directions
 * of the translation step through a line with unitsOfNext(), so they agree on how wide a character
 * is.
 */
#include "lsp/text_document.h"

#include <algorithm>

#include "core/utf8.h"

namespace {

// The bytes of the character at `at`, moving past them, and the UTF-16
// units it takes: two for a surrogate pair, one for a byte that starts no
// character, as its replacement character would.
int64_t unitsOfNext(std::string_view text, size_t& at) {
    uint32_t codePoint = 0;
    return utf8::next(text, at, codePoint) && codePoint > 0xFFFF ? 2 : 1;
}

}  // namespace

int64_t utf16Length(std::string_view text) {
    int64_t units = 0;
    for (size_t at = 0; at < text.size();) units += unitsOfNext(text, at);
    return units;
}

size_t byteOffsetOfUnits(std::string_view text, int64_t units) {
    size_t at = 0;
    while (at < text.size() && units > 0) {
        size_t next = at;
        int64_t taken = unitsOfNext(text, next);
        // With one unit left before a character that takes two, the offset stays in front of that
        // character.
        if (taken > units) break;
        units -= taken;
        at = next;
    }
    return at;
}

TextDocument::TextDocument(std::string text) : content(std::move(text)) { findLines(); }

void TextDocument::setText(std::string text) {
    content = std::move(text);
    findLines();
}

void TextDocument::findLines() {
    starts.assign(1, 0);
    for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 1)) {
        starts.push_back(at + 1);
    }
}

std::string_view TextDocument::line(size_t index) const {
    if (index >= starts.size()) return {};
    size_t begin = starts[index];
    size_t finish = index + 1 < starts.size() ? starts[index + 1] - 1 : content.size();
    // The view points into `content`, so it must not be kept across setText() or replace().
    std::string_view text(content.data() + begin, finish - begin);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

size_t TextDocument::offsetOf(const TextPosition& position) const {
    if (position.line < 0) return 0;
    auto index = static_cast<size_t>(position.line);
    if (index >= starts.size()) return content.size();
    // line() has no line ending, so a character past the end stops before the carriage return or
    // line feed.
    return starts[index] + byteOffsetOfUnits(line(index), std::max<int64_t>(position.character, 0));
}

TextPosition TextDocument::positionOf(size_t lineIndex, size_t byteInLine) const {
    std::string_view text = line(lineIndex);
    byteInLine = std::min(byteInLine, text.size());
    return {static_cast<int64_t>(lineIndex), utf16Length(text.substr(0, byteInLine))};
}

TextPosition TextDocument::end() const {
    size_t last = starts.size() - 1;
    return {static_cast<int64_t>(last), utf16Length(line(last))};
}

void TextDocument::replace(const TextPosition& from, const TextPosition& to,
                           const std::string& newText) {
    size_t begin = offsetOf(from);
    // A `to` before `from` becomes an empty range at `from`; otherwise the subtraction below would
    // wrap.
    size_t finish = std::max(begin, offsetOf(to));
    content.replace(begin, finish - begin, newText);
    findLines();
}

#include "lsp/text_document.h"

#include <algorithm>

namespace {

// The length of the UTF-8 sequence that starts with the byte and the UTF-16
// units it stands for: four bytes make a surrogate pair.
struct Character {
    size_t bytes;
    int64_t units;
};

Character characterAt(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + bytes > text.size()) return {1, 1};
    for (size_t i = 1; i < bytes; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return {1, 1};
    }
    return {bytes, bytes == 4 ? 2 : 1};
}

}  // namespace

int64_t utf16Length(std::string_view text) {
    int64_t units = 0;
    for (size_t at = 0; at < text.size();) {
        Character character = characterAt(text, at);
        units += character.units;
        at += character.bytes;
    }
    return units;
}

size_t byteOffsetOfUnits(std::string_view text, int64_t units) {
    size_t at = 0;
    while (at < text.size() && units > 0) {
        Character character = characterAt(text, at);
        if (character.units > units) break;
        units -= character.units;
        at += character.bytes;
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
    std::string_view text(content.data() + begin, finish - begin);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

size_t TextDocument::offsetOf(const TextPosition& position) const {
    if (position.line < 0) return 0;
    auto index = static_cast<size_t>(position.line);
    if (index >= starts.size()) return content.size();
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
    size_t finish = std::max(begin, offsetOf(to));
    content.replace(begin, finish - begin, newText);
    findLines();
}

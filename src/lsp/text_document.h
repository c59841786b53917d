#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A position as the protocol gives it: a line from 0 and a character counted
// in UTF-16 code units from 0.
struct TextPosition {
    int64_t line = 0;
    int64_t character = 0;
};

// The text of an open document, with the starts of its lines. Lines end at
// a line feed, as the interpreter reads them; a carriage return before it
// belongs to no line's characters.
class TextDocument {
public:
    TextDocument() : TextDocument(std::string()) {}
    explicit TextDocument(std::string text);

    void setText(std::string text);
    // Replaces the text between two positions, each clamped to the text as
    // editors do with positions past a line's end.
    void replace(const TextPosition& from, const TextPosition& to, const std::string& newText);

    const std::string& text() const { return content; }
    size_t lineCount() const { return starts.size(); }
    // The line without its line feed and carriage return; empty past the end.
    std::string_view line(size_t index) const;

    size_t offsetOf(const TextPosition& position) const;
    // The position of a byte offset within a line.
    TextPosition positionOf(size_t line, size_t byteInLine) const;
    // The end of the last line.
    TextPosition end() const;

private:
    void findLines();

    std::string content;
    std::vector<size_t> starts;
};

// How many UTF-16 code units the UTF-8 text takes; a byte that starts no
// character counts as one, as its replacement character would.
int64_t utf16Length(std::string_view text);

// The byte offset in the text where the given number of UTF-16 units ends,
// never inside a character and never past the text.
size_t byteOffsetOfUnits(std::string_view text, int64_t units);

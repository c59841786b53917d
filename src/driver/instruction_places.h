#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "interp/code.h"
#include "parser/parse_observer.h"

// Where each entry's instruction of a loaded program stands, for a watcher
// of its run: the line of the preprocessed text it was read from, counted
// from 0 whatever LINE labels say, where in that line it begins, and the
// instruction as it is written there, a body on its own. The loader tells it
// of each line and lets it watch the parse and the code being made.
class InstructionPlaces : public ParseObserver, public EntryListener {
public:
    struct Place {
        uint32_t textLine = 0;
        uint32_t offset = 0;
        std::string text;
    };

    // The loader is about to parse the line of the text with this index,
    // which stands as the parser sees it: to its carriage return or comment.
    void lineBegins(uint32_t index, const char* text);

    void nameRead(const char* /*start*/, const char* /*end*/) override {}
    void instructionRead(const Instruction* instruction, const char* start,
                         const char* end) override;
    void entryMade(uint32_t position, const Instruction& instruction) override;

    // The place of the instruction an entry performs, or none.
    const Place* placeOf(uint32_t position) const;
    // A line of the text as the parser saw it.
    const std::string& lineText(uint32_t textLine) const { return lineTexts[textLine]; }

private:
    struct Read {
        uint32_t offset;
        std::string text;
    };

    uint32_t textLine = 0;
    const char* lineStart = nullptr;
    std::vector<std::string> lineTexts;
    // The texts the parse of the line read, by record: a record whose
    // alternative failed may be built again at the same address, and the
    // later text is the one that stays.
    std::unordered_map<const Instruction*, Read> textsOfLine;
    std::vector<Place> byPosition;
    std::vector<bool> placed;
};

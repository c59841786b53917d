#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Macro;

// The defined macros by name, in a tree whose edges are runs of the names'
// characters. Finding the macro called at a position compares the text only
// as far as some name still matches it, a whole run at a time, however many
// macros there are: trying every macro in turn made a source of many
// definitions take hours over a few lines.
//
// A call is a name followed directly by '('. When several names are called
// at the same position (a name and a longer one that begins with it), the
// earliest definition wins, and a later definition of a name already defined
// never takes effect. The macro with no name is called by every '('.
class MacroIndex {
public:
    MacroIndex();

    // A macro whose name could not be stored is left out: it is never called.
    void add(const Macro* macro);
    // The macro called at `text`, or none.
    const Macro* calledAt(const char* text) const;
    // False where no call can start, told by one look: most characters of
    // a line start no name, and are copied without a search.
    bool mayCallAt(const char* text) const {
        return (stops[static_cast<unsigned char>(*text)] & kStartsCall) != 0;
    }
    // Whether plain text, which is copied as it stands, ends before this
    // character: a call may start at it, or a directive, or the line ends,
    // or it is a brace, which is counted.
    bool endsPlainText(char character) const {
        return stops[static_cast<unsigned char>(character)] != 0;
    }

private:
    struct Node {
        std::string run;  // the characters on the edge from the parent
        const Macro* macro = nullptr;
        uint32_t definition = 0;
        std::vector<uint32_t> children;  // their runs start with distinct characters
    };

    // The child of `node` whose run starts with `character`; 0, the root,
    // when there is none.
    uint32_t childStartingWith(uint32_t node, char character) const;
    void setChild(uint32_t node, uint32_t child);
    uint32_t newNode(std::string run);
    // Cuts the run of `child`, a child of `node`, after `length` characters
    // into a node of its own; answers that node.
    uint32_t split(uint32_t node, uint32_t child, size_t length);

    std::vector<Node> nodes;
    // The root's children by character: most positions of a line start no
    // name at all, and are passed at the cost of one look.
    uint32_t rootChildren[256] = {};
    // What each character may start, told by one look: a call (the first
    // character of a name, or '(' once the macro with no name is defined),
    // or the end of plain text ('#', a brace, the line's NUL).
    static constexpr uint8_t kStartsCall = 1;
    static constexpr uint8_t kEndsText = 2;
    uint8_t stops[256] = {};
    uint32_t definitions = 0;
};

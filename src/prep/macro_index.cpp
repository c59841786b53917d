/*
 * Finds the macro called at a position in a line by walking a tree whose nodes each hold a run of
 * name characters, instead of comparing the text with one macro after another. Node 0 is the root
 * and is never a child, so 0 also serves as the answer for no child. The index stores pointers to
 * macros and does not delete them.
 */
#include "prep/macro_index.h"

#include <cstring>

#include "prep/macro.h"

MacroIndex::MacroIndex() : nodes(1) {
    stops[static_cast<unsigned char>('#')] = kEndsText;
    stops[static_cast<unsigned char>('{')] = kEndsText;
    stops[static_cast<unsigned char>('}')] = kEndsText;
    stops[0] = kEndsText;
}

void MacroIndex::add(const Macro* macro) {
    const char* name = macro->name.text();
    if (name == nullptr) return;
    uint32_t definition = definitions++;
    // An empty name is called by a bare parenthesis, so '(' stands in as its first character.
    unsigned char first = name[0] != '\0' ? static_cast<unsigned char>(name[0]) : '(';
    stops[first] |= kStartsCall;
    uint32_t node = 0;
    const char* at = name;
    while (*at != '\0') {
        uint32_t child = childStartingWith(node, *at);
        if (child == 0) {
            child = newNode(at);
            setChild(node, child);
            node = child;
            break;
        }
        const std::string& run = nodes[child].run;
        size_t common = 0;
        while (common < run.size() && run[common] == at[common]) ++common;
        // With FOO under the root, adding FAR shares one character: the split leaves a node F, and
        // the next round adds AR below it. The reference to the run must not be used after this,
        // since split can move the nodes.
        node = common == run.size() ? child : split(node, child, common);
        at += common;
    }
    // A repeated name keeps its earlier macro.
    if (nodes[node].macro != nullptr) return;
    nodes[node].macro = macro;
    nodes[node].definition = definition;
}

const Macro* MacroIndex::calledAt(const char* text) const {
    const Macro* called = nullptr;
    uint32_t calledDefinition = 0;
    uint32_t node = 0;
    for (const char* at = text;;) {
        const Node& reached = nodes[node];
        // A name may itself contain '(', so both F and F( can match one text; the lower definition
        // number decides, not the longer name.
        if (reached.macro != nullptr && *at == '(' &&
            (called == nullptr || reached.definition < calledDefinition)) {
            called = reached.macro;
            calledDefinition = reached.definition;
        }
        if (*at == '\0') return called;
        node = childStartingWith(node, *at);
        if (node == 0) return called;
        // The text's NUL differs from every character of a run, so the
        // comparison never passes the end of the line.
        const std::string& run = nodes[node].run;
        if (std::strncmp(at, run.c_str(), run.size()) != 0) return called;
        at += run.size();
    }
}

uint32_t MacroIndex::childStartingWith(uint32_t node, char character) const {
    // The cast keeps bytes above 127 from becoming negative indexes.
    if (node == 0) return rootChildren[static_cast<unsigned char>(character)];
    for (uint32_t child : nodes[node].children) {
        if (nodes[child].run[0] == character) return child;
    }
    return 0;
}

void MacroIndex::setChild(uint32_t node, uint32_t child) {
    char first = nodes[child].run[0];
    if (node == 0) {
        rootChildren[static_cast<unsigned char>(first)] = child;
        return;
    }
    for (uint32_t& existing : nodes[node].children) {
        if (nodes[existing].run[0] == first) {
            existing = child;
            return;
        }
    }
    nodes[node].children.push_back(child);
}

uint32_t MacroIndex::newNode(std::string run) {
    // Nodes are linked by index because growing the vector may move them.
    auto node = static_cast<uint32_t>(nodes.size());
    nodes.emplace_back();
    nodes[node].run = std::move(run);
    return node;
}

uint32_t MacroIndex::split(uint32_t node, uint32_t child, size_t length) {
    uint32_t middle = newNode(nodes[child].run.substr(0, length));
    nodes[child].run.erase(0, length);
    nodes[middle].children.push_back(child);
    setChild(node, middle);
    return middle;
}

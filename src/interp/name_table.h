#pragma once

#include <string>
#include <unordered_map>

#include "core/node_list.h"
#include "core/text_node.h"
#include "interp/operand.h"

// A declared name: its Operand part is what the name stands for (a fresh
// entry stands for the literal 0), `name` the spelling of its first lookup.
class NameEntry : public Operand {
public:
    explicit NameEntry(const char* spelling);
    ~NameEntry() override;

    TextNode name;
};

// The process-wide table of names. Lookups ignore the case of ASCII letters;
// entries are never removed while the process runs. An index by folded
// spelling keeps a first lookup from walking the table.
class NameTable : public NodeList {
public:
    NameTable() = default;
    ~NameTable() override;

    NameEntry* lookupName(const char* spelling);
    // Deletes every entry: the end of the process, or a test starting afresh.
    void clear();

private:
    std::unordered_map<std::string, NameEntry*> index;
};

extern NameTable nameTable;

#include "interp/name_table.h"

#include "lang/letter_case.h"

// An entry's text is made now: DECLARE copies into it while the program
// runs, which must not allocate.
NameEntry::NameEntry(const char* spelling) : name(spelling) { text.reserve(); }

NameEntry::~NameEntry() = default;

NameTable::~NameTable() { clear(); }

NameEntry* NameTable::lookupName(const char* spelling) {
    std::string key = foldedName(spelling);
    auto found = index.find(key);
    if (found != index.end()) return found->second;
    auto* entry = new NameEntry(spelling);
    append(entry);
    index.emplace(std::move(key), entry);
    return entry;
}

void NameTable::clear() {
    // Chains found through the entries must not outlive them.
    ++Operand::bindingChanges;
    index.clear();
    deleteAll();
}

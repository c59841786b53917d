#include "interp/operand_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Slots in the table, and slots handed out so far (slot 0 included). A slot
// whose node is released goes to `freed` and serves the next text. Each text
// costs a block of some 80 bytes, so memory runs out long before the numbers
// do.
uint32_t capacity = 0;
uint32_t handedOut = 1;
// Never destroyed: operands are destroyed until the very end of the process.
std::vector<uint32_t>* freed = new std::vector<uint32_t>();

}  // namespace

OperandText::Held& OperandText::ensureHeld() const {
    if (handle != 0) return *table[handle];
    if (!freed->empty()) {
        handle = freed->back();
        freed->pop_back();
    } else {
        if (handedOut >= capacity) {
            uint32_t grown = std::max<uint32_t>(64, capacity * 2);
            auto** larger = new Held*[grown]();
            if (table != nullptr) std::copy(table, table + capacity, larger);
            delete[] table;
            table = larger;
            capacity = grown;
        }
        handle = handedOut++;
    }
    table[handle] = new Held();
    return *table[handle];
}

void OperandText::release() {
    if (handle == 0) return;
    delete table[handle];
    table[handle] = nullptr;
    freed->push_back(handle);
    handle = 0;
}

void OperandText::Held::assign(const char* source) {
    if (source != nullptr && source == data) return;
    clear();
    if (source == nullptr) return;
    size_t size = std::strlen(source) + 1;
    if (size <= kInlineCapacity) {
        std::memcpy(inlineBuffer, source, size);
        data = inlineBuffer;
        return;
    }
    // A text as long as this has never fitted in a line.
    if (size > INT32_MAX) return;
    auto* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) return;
    std::memcpy(block, source, size);
    data = block;
}

void OperandText::Held::clear() {
    if (data != nullptr && data != inlineBuffer) std::free(data);
    data = nullptr;
}

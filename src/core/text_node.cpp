/*
 * Keeps a text as the node's own copy, in the inline buffer when it is short and in a malloc block
 * otherwise. Constructors store at once, while assign and formatList clear first, because store
 * overwrites data without freeing it. A null source or a failed allocation leaves data null and
 * length 0, the state of a node without text.
 */
#include "core/text_node.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

TextNode::TextNode(const char* source) { store(source); }

// Copies the text, not the pointer, which may lead into the other node's inlineBuffer.
TextNode::TextNode(const TextNode& other) : ListNode() { store(other.data); }

TextNode::TextNode(int, const char* format, ...) {
    if (format == nullptr) return;
    va_list values;
    va_start(values, format);
    storeFormatted(format, values);
    va_end(values);
}

TextNode::~TextNode() { clear(); }

TextNode& TextNode::assign(const char* source) {
    // Clearing would free the very text about to be copied.
    if (source != nullptr && source == data) return *this;
    clear();
    store(source);
    return *this;
}

TextNode& TextNode::assign(const TextNode& other) {
    if (&other == this) return *this;
    clear();
    store(other.data);
    return *this;
}

void TextNode::format(const char* format, ...) {
    va_list values;
    va_start(values, format);
    formatList(format, values);
    va_end(values);
}

void TextNode::formatList(const char* format, va_list values) {
    clear();
    if (format != nullptr) storeFormatted(format, values);
}

void TextNode::clear() {
    if (data != nullptr && data != inlineBuffer) std::free(data);
    data = nullptr;
    length = 0;
}

// Always called on a node that holds no text and no heap block.
void TextNode::store(const char* source) {
    if (source == nullptr) return;
    size_t size = std::strlen(source) + 1;
    if (size < static_cast<size_t>(kInlineCapacity)) {
        std::memcpy(inlineBuffer, source, size);
        data = inlineBuffer;
        // The terminator counts, so the empty text has length 1 and 0 means no text.
        length = static_cast<int32_t>(size);
        return;
    }
    if (size > INT32_MAX) return;
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) return;
    std::memcpy(block, source, size);
    data = block;
    length = static_cast<int32_t>(size);
}

void TextNode::storeFormatted(const char* format, va_list values) {
    char scratch[kFormatCapacity];
    // Output beyond 10479 characters is cut off.
    std::vsnprintf(scratch, sizeof scratch, format, values);
    scratch[kFormatCapacity - 1] = '\0';
    store(scratch);
}

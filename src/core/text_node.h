#pragma once

#include <cstdarg>
#include <cstdint>

#include "core/list_node.h"

// The system's string object. A text of up to 254 characters lives in the
// node itself; longer texts get a heap block of exactly their size. A node
// may also hold no text at all, which differs from holding the empty text.
class TextNode : public ListNode {
public:
    // A stored length (string length + 1) below this stays inline, so a
    // string of 255 characters already goes to the heap.
    static constexpr int32_t kInlineCapacity = 256;
    static constexpr int32_t kFormatCapacity = 10480;

    TextNode() = default;
    explicit TextNode(const char* source);
    explicit TextNode(const TextNode& other);
    // The tag only tells this form apart from construction from text.
    TextNode(int tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
    TextNode& operator=(const TextNode&) = delete;
    ~TextNode() override;

    TextNode& assign(const char* source);
    TextNode& assign(const TextNode& other);
    void format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void formatList(const char* format, va_list values) __attribute__((format(printf, 2, 0)));
    const char* text() const { return data; }
    char* text() { return data; }
    void clear();

    int32_t length = 0;
    char* data = nullptr;
    char inlineBuffer[kInlineCapacity];

private:
    void store(const char* source);
    void storeFormatted(const char* format, va_list values) __attribute__((format(printf, 2, 0)));
};

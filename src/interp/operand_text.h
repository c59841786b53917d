#pragma once

#include <cstddef>
#include <cstdint>

class Operand;

// What a name operand learns as it is used, kept beside its spelling: the
// entry of the spelling, the end of its chain of names and the cell it came
// to, each with the count of binding changes at which it was found. Only
// names need it, and only names hold a spelling, so it lives with the text.
struct NameCache {
    const Operand* entry = nullptr;
    const Operand* chainEnd = nullptr;
    uint64_t chainEndSeenAt = 0;
    int32_t* endCell = nullptr;
    uint64_t endCellSeenAt = 0;
};

// The text an operand holds: a string literal, or the spelling of a name.
// Most operands are numbers and cells and hold none, so the text lives apart
// and only an operand that is given one gets it. A spelling is short and a
// read program holds one for every name it spells, so a short text stays
// inside the held block and a longer one gets a heap block of its size.
// Holding no text differs from holding the empty text.
//
// An operand is one of three in every instruction, so the node is reached
// by a 32-bit number in a table of nodes rather than by a pointer: with its
// value and kind the number fills the operand's last eight bytes, and every
// instruction record is 24 bytes shorter.
class OperandText {
public:
    OperandText() = default;
    OperandText(const OperandText&) = delete;
    OperandText& operator=(const OperandText&) = delete;
    ~OperandText() {
        if (handle != 0) release();
    }

    const char* text() const {
        const Held* held = heldOrNone();
        return held != nullptr ? held->data : nullptr;
    }

    void assign(const char* source) {
        if (source == nullptr && handle == 0) return;
        ensureHeld().assign(source);
    }

    // A node once made is kept, so that an operand that is given texts over
    // and over (a name that DECLARE binds again and again) allocates once.
    void assign(const OperandText& other) {
        if (&other == this) return;
        if (other.text() == nullptr) {
            if (Held* held = heldOrNone()) held->clear();
            return;
        }
        ensureHeld().assign(other.text());
    }

    // Makes the node now, for an operand that must not allocate later.
    void reserve() { ensureHeld(); }

    // The cache of a name, made with the node when there is none yet (a name
    // always has its spelling, so that is only a name built by hand); none
    // where it was never made, for a look that must not allocate.
    NameCache& cache() const { return ensureHeld().cache; }
    const NameCache* cacheIfAny() const {
        const Held* held = heldOrNone();
        return held != nullptr ? &held->cache : nullptr;
    }

private:
    struct Held {
        Held() = default;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { clear(); }
        void assign(const char* source);
        void clear();

        static constexpr size_t kInlineCapacity = 24;
        NameCache cache;
        // Null: no text.
        char* data = nullptr;
        char inlineBuffer[kInlineCapacity];
    };

    Held* heldOrNone() const { return handle != 0 ? nodes()[handle] : nullptr; }
    Held& ensureHeld() const;
    void release();
    // The table of nodes; slot 0 stands for none. It lives as long as the
    // process, since operands are destroyed until its very end.
    static Held** nodes() { return table; }

    static inline Held** table = nullptr;
    mutable uint32_t handle = 0;
};

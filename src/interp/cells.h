#pragma once

#include <cstdint>

// The cell store: one signed 32-bit cell for every signed 32-bit cell number.
// Cells live in pages that are allocated when a cell of theirs is first
// designated as a target; a cell that was never written reads 0, so memory
// grows only with the cells a program writes.
class Cells {
public:
    static constexpr int kPageBits = 16;
    static constexpr uint32_t kPageSize = 1u << kPageBits;
    static constexpr uint32_t kPageCount = 1u << (32 - kPageBits);

    Cells() = default;
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    ~Cells();

    int32_t read(int32_t number) const {
        uint32_t index = static_cast<uint32_t>(number);
        const int32_t* page = pages[index >> kPageBits];
        return page == nullptr ? 0 : page[index & (kPageSize - 1)];
    }

    // The cell itself, for writing; its page is allocated on first use.
    // None only when memory runs out.
    int32_t* at(int32_t number) {
        uint32_t index = static_cast<uint32_t>(number);
        int32_t* page = pages[index >> kPageBits];
        if (page == nullptr) page = allocatePage(index >> kPageBits);
        return page == nullptr ? nullptr : page + (index & (kPageSize - 1));
    }

    // Every cell back to 0 and every page released.
    void clear();

private:
    int32_t* allocatePage(uint32_t pageNumber);
    int32_t* pages[kPageCount] = {};
};

extern Cells cells;

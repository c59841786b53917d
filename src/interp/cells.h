#pragma once

#include <cstdint>

// The cell store: one signed 32-bit cell for every signed 32-bit cell number.
// Cells live in pages. A page that no cell of has been designated as a target
// is the one shared page of zeros, only ever read, so a read is two loads and
// never a test; a page of its own is allocated when one of its cells is first
// designated. The system hands out a page's memory as it is touched, so
// memory grows only with the cells a program writes.
class Cells {
public:
    static constexpr int kPageBits = 20;
    static constexpr uint32_t kPageSize = 1u << kPageBits;
    static constexpr uint32_t kPageMask = kPageSize - 1;
    static constexpr uint32_t kPageCount = 1u << (32 - kPageBits);

    Cells();
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    ~Cells();

    int32_t read(int32_t number) const {
        uint32_t index = static_cast<uint32_t>(number);
        return pages[index >> kPageBits][index & kPageMask];
    }

    // The cell itself, for writing; its page is allocated on first use.
    // None only when memory runs out.
    int32_t* at(int32_t number) {
        uint32_t index = static_cast<uint32_t>(number);
        int32_t* page = pages[index >> kPageBits];
        if (page == zeroPage) [[unlikely]]
            return atNewPage(index);
        return page + (index & kPageMask);
    }

    // Whether the cell's page has memory of its own, so that the cell
    // stays where `at` puts it until the store is cleared.
    bool hasPage(int32_t number) const {
        return pages[static_cast<uint32_t>(number) >> kPageBits] != zeroPage;
    }

    // Every cell back to 0 and every page released.
    void clear();

private:
    int32_t* allocatePage(uint32_t pageNumber);
    int32_t* atNewPage(uint32_t index);

    // Never written: `at` gives a page memory of its own before any write.
    static inline int32_t zeroPage[kPageSize] = {};

    int32_t* pages[kPageCount];
};

extern Cells cells;

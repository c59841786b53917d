#include "interp/cells.h"

#include <cstdlib>

Cells::~Cells() { clear(); }

int32_t* Cells::allocatePage(uint32_t pageNumber) {
    auto* page = static_cast<int32_t*>(std::calloc(kPageSize, sizeof(int32_t)));
    pages[pageNumber] = page;
    return page;
}

void Cells::clear() {
    // Most pages were never made; freeing a null page costs a sanitizer's
    // bookkeeping 65536 times over.
    for (int32_t*& page : pages) {
        if (page == nullptr) continue;
        std::free(page);
        page = nullptr;
    }
}

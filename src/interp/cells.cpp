#include "interp/cells.h"

#include <cstdlib>

Cells::~Cells() { clear(); }

int32_t* Cells::allocatePage(uint32_t pageNumber) {
    auto* page = static_cast<int32_t*>(std::calloc(kPageSize, sizeof(int32_t)));
    pages[pageNumber] = page;
    return page;
}

void Cells::clear() {
    for (int32_t*& page : pages) {
        std::free(page);
        page = nullptr;
    }
}

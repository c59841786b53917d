#include "interp/cells.h"

#include "interp/operand.h"

#include <cstdlib>

Cells::Cells() {
    for (int32_t*& page : pages) page = zeroPage;
}

Cells::~Cells() { clear(); }

// Left as the zero page when memory runs out, so reads still answer 0.
int32_t* Cells::allocatePage(uint32_t pageNumber) {
    auto* page = static_cast<int32_t*>(std::calloc(kPageSize, sizeof(int32_t)));
    if (page == nullptr) return nullptr;
    pages[pageNumber] = page;
    return page;
}

// Out of line, so that `at` is a load and an add once the page has memory.
int32_t* Cells::atNewPage(uint32_t index) {
    int32_t* page = allocatePage(index >> kPageBits);
    return page == nullptr ? nullptr : page + (index & kPageMask);
}

void Cells::clear() {
    // Names keep the cells they came to; those cells are about to go.
    ++Operand::bindingChanges;
    // Pages never written share the page of zeros, which is not freed.
    for (int32_t*& page : pages) {
        if (page != zeroPage) std::free(page);
        page = zeroPage;
    }
}

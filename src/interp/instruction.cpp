#include "interp/instruction.h"

#include <sys/mman.h>

#include <new>

#include "state/interpreter.h"

Instruction::Instruction(int32_t type)
    : type(type), line(interpreter.lineNumber), owner(interpreter.targetList) {
    owner->append(this);
}

Instruction::~Instruction() { owner->unlink(this); }

// The sanitizers must see every record as an allocation of its own to find
// a use after it is deleted, so their builds keep the ordinary allocator.
#if defined(__SANITIZE_ADDRESS__)
#define GLOMMERAX_RECORD_CHUNKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOMMERAX_RECORD_CHUNKS 0
#endif
#endif
#ifndef GLOMMERAX_RECORD_CHUNKS
#define GLOMMERAX_RECORD_CHUNKS 1
#endif

#if GLOMMERAX_RECORD_CHUNKS

namespace {

// A chunk is one huge page where the system offers them: a program of ten
// thousand lines then costs a handful of page faults instead of thousands.
// Chunks are kept for the life of the process.
constexpr size_t kChunkBytes = size_t{2} << 20;

struct FreeRecord {
    FreeRecord* next;
};

FreeRecord* freeRecords = nullptr;
char* chunkNext = nullptr;
char* chunkEnd = nullptr;

bool startChunk() {
    void* chunk =
        mmap(nullptr, kChunkBytes * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (chunk == MAP_FAILED) return false;
    // Aligned to its own size, the chunk can be one huge page.
    auto start = reinterpret_cast<uintptr_t>(chunk);
    uintptr_t aligned = (start + kChunkBytes - 1) & ~(uintptr_t{kChunkBytes} - 1);
    if (aligned > start) munmap(chunk, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + kChunkBytes), start + kChunkBytes - aligned);
    madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_HUGEPAGE);
    chunkNext = reinterpret_cast<char*>(aligned);
    chunkEnd = chunkNext + kChunkBytes;
    return true;
}

}  // namespace

void* Instruction::operator new(size_t size) {
    if (size != sizeof(Instruction)) return ::operator new(size);
    if (freeRecords != nullptr) {
        FreeRecord* record = freeRecords;
        freeRecords = record->next;
        return record;
    }
    if (static_cast<size_t>(chunkEnd - chunkNext) < size && !startChunk()) {
        return ::operator new(size);
    }
    void* record = chunkNext;
    chunkNext += size;
    return record;
}

// Every record of the one size serves the next instruction, wherever it
// came from.
void Instruction::operator delete(void* record, size_t size) {
    if (size != sizeof(Instruction)) return ::operator delete(record);
    auto* freed = static_cast<FreeRecord*>(record);
    freed->next = freeRecords;
    freeRecords = freed;
}

#else

void* Instruction::operator new(size_t size) { return ::operator new(size); }

void Instruction::operator delete(void* record, size_t) { ::operator delete(record); }

#endif

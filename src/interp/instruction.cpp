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

// Chunks are kept for the life of the process. They are ordinary pages, not
// huge ones: the loader gives every record back before the next line, so it
// touches a few pages of its first chunk, and a reading that keeps a million
// records waited longer for the system to find and clear huge pages than
// for the small pages' faults (fitting a million lines took 3.6 s with
// huge pages, 2.8 to 3.2 s without).
constexpr size_t kChunkBytes = size_t{2} << 20;

struct FreeRecord {
    FreeRecord* next;
};

FreeRecord* freeRecords = nullptr;
char* chunkNext = nullptr;
char* chunkEnd = nullptr;

bool startChunk() {
    void* chunk =
        mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (chunk == MAP_FAILED) return false;
    chunkNext = static_cast<char*>(chunk);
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

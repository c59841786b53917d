/*
 * Prepares the process for a companion tool: its name in messages, its watched output, and folder
 * cleanup both on signals and when memory runs out.
 */
#include "driver/companion.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "driver/companion_output.h"
#include "driver/private_folder.h"

namespace {

const char* companionName = "glommerax";

// Nothing may be allocated any more: the message is written as it stands.
[[noreturn]] void outOfMemory() {
    removePrivateFolders();
    const char said[] = ": out of memory\n";
    if (::write(STDERR_FILENO, companionName, std::strlen(companionName)) >= 0 &&
        ::write(STDERR_FILENO, said, sizeof said - 1) >= 0) {
    }
    std::_Exit(1);
}

}  // namespace

void startCompanion(const char* program, bool allOrNothing) {
    // Only the pointer is kept, so the name must stay valid until the process ends.
    companionName = program;
    watchStandardOutput(program, allOrNothing);
    removePrivateFoldersOnSignals();
    std::set_new_handler(outOfMemory);
}

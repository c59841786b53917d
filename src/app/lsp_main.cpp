// glommerax-lsp: the language server, for editors to start.
//
//   glommerax-lsp [--stdio] [--help] [--version]
#include "lsp/main_loop.h"

int main(int argc, char** argv) {
    SystemClock clock;
    return runLanguageServer(argc, argv, clock);
}

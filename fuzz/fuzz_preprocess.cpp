// The preprocessor on arbitrary files. The input is cut at each line "====="
// into the files a, b, c and d of a working folder; a is preprocessed, and
// may include the others (##<b.), itself, or names that do not exist.
#include <string_view>

#include "fuzz_common.h"
#include "prep/preprocessor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUpForFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::writeFilesFrom(std::string_view(reinterpret_cast<const char*>(data), size),
                                 {"a", "b", "c", "d"});
    fuzz_support::beginRun("");
    {
        Preprocessor preprocessor;
        preprocessor.preprocessFile("a", "a,opp");
    }
    fuzz_support::endRun();
    return 0;
}

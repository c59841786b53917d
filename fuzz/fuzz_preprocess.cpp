// The preprocessor on arbitrary files. The input is cut at each line "====="
// into the files a, b, c and d of a working folder; a is preprocessed, and
// may include the others (##<b.), itself, or names that do not exist.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/stack_guard.h"
#include "fuzz_common.h"
#include "prep/preprocessor.h"

namespace {

void writeFile(const std::string& path, const std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stack_guard::armForCurrentThread(size_t{1} << 20);
    fuzz_support::workFolder();
    // Conditions test these, so both truth values are reachable.
    setenv("A", "1", 1);
    setenv("B", "0", 1);
    setenv("C", "", 1);
    setenv("D", "false", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    const char* names[] = {"a", "b", "c", "d"};
    size_t start = 0;
    for (const char* name : names) {
        size_t cut = input.find("\n=====\n", start);
        std::string part =
            input.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        writeFile(fuzz_support::workFolder() + "/" + name, part);
        if (cut == std::string::npos) {
            start = input.size();
        } else {
            start = cut + 7;
        }
    }
    fuzz_support::beginRun("");
    {
        Preprocessor preprocessor;
        preprocessor.preprocessFile("a", "a,opp");
    }
    fuzz_support::endRun();
    return 0;
}

#include "reading/private_text.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/console.h"
#include "driver/program_text.h"
#include "prep/macro.h"
#include "prep/preprocessor.h"
#include "reading/source_map.h"

namespace {

std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/glommerax.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

void preprocessInto(const char* sourcePath, const std::string& outputPath, SourceMap* map,
                    PrivateText& out) {
    {
        Preprocessor preprocessor;
        preprocessor.observer = map;
        out.preprocessed = preprocessor.preprocessFile(sourcePath, outputPath.c_str());
        if (map != nullptr) map->takeMessages();
        for (ListNode* node = preprocessor.macros.head; node != nullptr; node = node->next) {
            const char* name = static_cast<Macro*>(node)->name.text();
            out.macros.insert(name != nullptr ? name : "");
        }
    }
    std::FILE* file = std::fopen(outputPath.c_str(), "rt");
    if (file == nullptr) return;
    // Read as the loader reads it, in one block.
    out.complete = readProgramText(file, out.text);
    std::fclose(file);
}

}  // namespace

void preprocessPrivately(const char* sourcePath, SourceMap* map, PrivateText& out) {
    std::string folder = temporaryFolder();
    out.folderMade = !folder.empty();
    if (!out.folderMade) return;
    // The name the loader would give it, inside the private folder; the
    // folder holds nothing else, so both are removed by their own names.
    std::string outputPath = folder + "/program,opp";
    {
        console::Capture capture(out.messages);
        preprocessInto(sourcePath, outputPath, map, out);
    }
    std::remove(outputPath.c_str());
    rmdir(folder.c_str());
}

bool readWholeFile(const char* path, std::string& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

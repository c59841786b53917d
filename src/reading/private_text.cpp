#include "reading/private_text.h"

#include <cstdio>
#include <cstdlib>

#include "core/console.h"
#include "driver/private_folder.h"
#include "driver/program_text.h"
#include "prep/macro.h"
#include "prep/preprocessor.h"
#include "reading/source_map.h"

namespace {

void preprocessInto(const char* sourcePath, const std::string& outputPath, SourceMap* map,
                    AfterAFailedLine after, PrivateText& out) {
    {
        Preprocessor preprocessor;
        preprocessor.observer = map;
        preprocessor.goesOnAfterAFailedLine = map != nullptr && after == AfterAFailedLine::GoOn;
        if (out.keepSource) preprocessor.sourceBytes = &out.sourceBytes;
        out.preprocessed = preprocessor.preprocessFile(sourcePath, outputPath.c_str());
        out.sourceError = preprocessor.sourceError;
        // A source that does not preprocess is never printed.
        if (!out.preprocessed) std::string().swap(out.sourceBytes);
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
    if (out.keepSource && out.complete && out.sourceBytes == out.text) {
        std::string().swap(out.sourceBytes);
        out.sourceIsText = true;
    }
}

}  // namespace

void preprocessPrivately(const char* sourcePath, SourceMap* map, PrivateText& out,
                         AfterAFailedLine after) {
    // The name the loader would give the file, inside the private folder.
    std::string folder = makePrivateFolder("program,opp", out.folderProblem);
    out.folderMade = !folder.empty();
    if (!out.folderMade) return;
    {
        console::Capture capture(out.messages);
        preprocessInto(sourcePath, folder + "/program,opp", map, after, out);
    }
    // Nothing more is printed once a line has failed: the loader reads no
    // text from a preprocessing that failed.
    if (map != nullptr && map->interpretersPart < out.messages.size()) {
        out.messages.resize(map->interpretersPart);
    }
    removePrivateFolder(folder);
}

bool PrivateText::keptWhole() const {
    return keepSource && (sourceIsText || sourceBytes.size() <= Preprocessor::kMaxOutputSize);
}

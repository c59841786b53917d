/*
 * Loads a source either preprocessed, by way of a temporary file, or byte for byte. The
 * preprocessed path makes a folder, captures console output while it writes and reads back the
 * file, then deletes both whether or not that worked. Failures come back as false.
 */
#include "fit/private_text.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "driver/program_text.h"
#include "prep/preprocessor.h"

namespace {

std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/glommerax-fit.XXXXXX";
    // mkdtemp replaces the six X's in place, so the pattern becomes the real path.
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

bool preprocessInto(const char* sourcePath, const std::string& outputPath, std::string& text) {
    {
        // The inner block destroys the preprocessor before its output is opened.
        Preprocessor preprocessor;
        if (!preprocessor.preprocessFile(sourcePath, outputPath.c_str())) return false;
    }
    std::FILE* file = std::fopen(outputPath.c_str(), "rt");
    if (file == nullptr) return false;
    // Read as the loader reads it, in one block.
    bool complete = readProgramText(file, text);
    std::fclose(file);
    return complete;
}

}  // namespace

bool readPreprocessedText(const char* sourcePath, std::string& text, std::string& messages) {
    std::string folder = temporaryFolder();
    if (folder.empty()) {
        messages = "unable to make a temporary folder";
        return false;
    }
    // The name the loader would give it, inside the private folder; the
    // folder holds nothing else, so both are removed by their own names.
    std::string outputPath = folder + "/program,opp";
    console::captureOutput(&messages);
    bool read = preprocessInto(sourcePath, outputPath, text);
    // Flushed while the capture still stands, since `messages` is detached next.
    console::flush();
    console::captureOutput(nullptr);
    // The file goes first: rmdir removes only an empty folder.
    std::remove(outputPath.c_str());
    rmdir(folder.c_str());
    return read;
}

bool readWholeFile(const char* path, std::string& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    // fread returns 0 at the end and on error alike; on failure `bytes` keeps what was already
    // appended.
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

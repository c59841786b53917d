#include "check/program_text.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "driver/program_text.h"

std::string readPreprocessedFile(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rt");
    if (file == nullptr) return text;
    // The preprocessor stops writing at the loader's bound, so the text is
    // always read whole.
    readProgramText(file, text);
    std::fclose(file);
    return text;
}

std::string temporaryOutputPath() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    std::string path = (folder / "glommerax-check-XXXXXX").string();
    int descriptor = ::mkstemp(path.data());
    if (descriptor < 0) return "";
    ::close(descriptor);
    return path;
}

#include "check/program_text.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

std::string readProgramText(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rt");
    if (file == nullptr) return text;
    char chunk[1024];
    while (std::fgets(chunk, sizeof chunk, file) != nullptr) text.append(chunk, std::strlen(chunk));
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

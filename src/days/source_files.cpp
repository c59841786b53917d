#include "days/source_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/program_text.h"

// A folder opens like a file, but reading it fails.
std::string whySourceIsUnreadable(const char* sourcePath) {
    std::FILE* file = std::fopen(sourcePath, "rt");
    if (file == nullptr) return std::strerror(errno);
    std::fgetc(file);
    int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    return error != 0 ? std::strerror(error) : "";
}

// The load opens the file for writing, making it when it is not there: an
// existing file must be writable, else the folder. Nothing is written here
// to find out.
std::string warningOnTheSourceFolder(const char* sourcePath) {
    std::string path = preprocessedPathOf(sourcePath);
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    struct stat status {};
    bool writable = stat(path.c_str(), &status) == 0
                        ? !S_ISDIR(status.st_mode) && access(path.c_str(), W_OK) == 0
                        : access(folder.c_str(), W_OK | X_OK) == 0;
    if (writable) return "";
    return "glommerax cannot write " + path.substr(slash + 1) + " in " + folder +
           ", so it cannot load the program there";
}

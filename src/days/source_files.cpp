#include "days/source_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "driver/program_text.h"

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

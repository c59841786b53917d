#include "support/devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

std::string systemProblem(const std::string& what, const std::string& path) {
    return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

std::string characterDeviceProblem(const std::string& path, const char* device) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return systemProblem("look at", path);
    if (S_ISCHR(status.st_mode)) return "";
    return path + " is " + kindOf(status.st_mode) + ", not a character device (" + device +
           " is one)";
}

// Reads up to `size` bytes of the device into `bytes`; answers how many, or
// -1 with errno set.
ssize_t readSome(const std::string& path, char* bytes, size_t size) {
    int device = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (device < 0) return -1;
    ssize_t got = ::read(device, bytes, size);
    int readError = errno;
    ::close(device);
    errno = readError;
    return got;
}

}  // namespace

std::string nullDeviceProblem(const std::string& path) {
    std::string problem = characterDeviceProblem(path, "the null device");
    if (!problem.empty()) return problem;
    char bytes[16];
    ssize_t got = readSome(path, bytes, sizeof bytes);
    if (got < 0) return systemProblem("read", path);
    if (got > 0) return path + " reads bytes; the null device reads none";
    return "";
}

std::string fullDeviceProblem(const std::string& path) {
    std::string problem = characterDeviceProblem(path, "the full device");
    if (!problem.empty()) return problem;
    char bytes[16];
    ssize_t got = readSome(path, bytes, sizeof bytes);
    if (got < 0) return systemProblem("read", path);
    if (got != static_cast<ssize_t>(sizeof bytes)) {
        return path + " reads " + std::to_string(got) + " bytes; the full device reads NUL bytes";
    }
    for (char byte : bytes) {
        if (byte != 0) return path + " reads other bytes than NUL; the full device reads NUL bytes";
    }
    int device = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (device < 0) return systemProblem("open for writing", path);
    ssize_t written = ::write(device, bytes, 1);
    int writeError = errno;
    ::close(device);
    if (written >= 0) return path + " takes what is written; the full device refuses it";
    if (writeError != ENOSPC) {
        errno = writeError;
        return systemProblem("write to", path) + "; the full device answers that no space is left";
    }
    return "";
}

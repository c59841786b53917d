/*
 * Each check returns the first thing that sets a path apart from the device it should be, or an
 * empty string. Both share one step that asks for the file type before opening and then reads up
 * to 16 bytes. Only the full-device check goes on to write a byte, after the read gave 16 NULs.
 */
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

// stat follows symbolic links, so a link that leads to a character device passes.
std::string characterDeviceProblem(const std::string& path, const char* device) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return systemProblem("look at", path);
    if (S_ISCHR(status.st_mode)) return "";
    return path + " is " + kindOf(status.st_mode) + ", not a character device (" + device +
           " is one)";
}

// The first bytes a device gives, once it is known to be a character device.
struct FirstBytes {
    std::string problem;  // empty when they could be read
    // Only the first `count` bytes are set; the rest hold no value to rely on.
    char bytes[16];
    ssize_t count = 0;
};

FirstBytes firstBytesOf(const std::string& path, const char* device) {
    FirstBytes first;
    first.problem = characterDeviceProblem(path, device);
    if (!first.problem.empty()) return first;
    int reading = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    // A failed open counts as -1, so one test covers both calls, and errno still belongs to the
    // one that failed.
    first.count = reading < 0 ? -1 : ::read(reading, first.bytes, sizeof first.bytes);
    // The text is built before close, which may change errno.
    if (first.count < 0) first.problem = systemProblem("read", path);
    if (reading >= 0) ::close(reading);
    return first;
}

}  // namespace

std::string nullDeviceProblem(const std::string& path) {
    FirstBytes first = firstBytesOf(path, "the null device");
    if (!first.problem.empty()) return first.problem;
    if (first.count > 0) return path + " reads bytes; the null device reads none";
    return "";
}

std::string fullDeviceProblem(const std::string& path) {
    FirstBytes first = firstBytesOf(path, "the full device");
    if (!first.problem.empty()) return first.problem;
    if (first.count != static_cast<ssize_t>(sizeof first.bytes)) {
        return path + " reads " + std::to_string(first.count) +
               " bytes; the full device reads NUL bytes";
    }
    for (char byte : first.bytes) {
        if (byte != 0) return path + " reads other bytes than NUL; the full device reads NUL bytes";
    }
    int device = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (device < 0) return systemProblem("open for writing", path);
    ssize_t written = ::write(device, first.bytes, 1);
    // Kept because close may overwrite errno; it is put back below for systemProblem to read. A
    // refused write with ENOSPC is the one outcome that ends in an empty answer.
    int writeError = errno;
    ::close(device);
    if (written >= 0) return path + " takes what is written; the full device refuses it";
    if (writeError != ENOSPC) {
        errno = writeError;
        return systemProblem("write to", path) + "; the full device answers that no space is left";
    }
    return "";
}

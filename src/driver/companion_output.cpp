#include "driver/companion_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/console.h"

namespace {

const char* programName = "glommerax";
// Where standard output stood when the run began, when it is a regular file
// to be left as it was on failure; -1 otherwise.
off_t fileStart = -1;

[[noreturn]] void failWriting(int error) {
    if (fileStart >= 0 && ::ftruncate(STDOUT_FILENO, fileStart) != 0) {
        // The message below still tells that the file is not to be trusted.
    }
    std::fprintf(stderr, "%s: write error: %s\n", programName, std::strerror(error));
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void watchStandardOutput(const char* program, bool allOrNothing) {
    programName = program;
    // A write past the limit on file sizes fails, as one to a full disk does,
    // rather than end the process with a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    struct stat status;
    if (allOrNothing && ::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
        // Opened to append (>>), the file is written at its end, wherever
        // its offset stands now.
        bool appending = (::fcntl(STDOUT_FILENO, F_GETFL) & O_APPEND) != 0;
        fileStart = appending ? status.st_size : ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    }
    console::onWriteFailure(failWriting);
}

void writeStandardOutput(std::string_view bytes) {
    console::flush();
    if (std::fflush(stdout) != 0) failWriting(errno != 0 ? errno : EIO);
    while (!bytes.empty()) {
        ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) failWriting(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

int finishStandardOutput(int status) {
    console::flush();
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        failWriting(errno != 0 ? errno : EIO);
    }
    return status;
}

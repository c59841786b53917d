/*
 * Makes temporary folders and notes each one's paths in a fixed table, so that they can be removed
 * from normal code and from a signal handler alike. Code that changes the table holds signals back
 * meanwhile, because the handler walks the same slots and count.
 */
#include "driver/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Room for the folders a tool has open at once, each with its file's path,
// kept where a signal handler can read them without allocating.
constexpr int kMostFolders = 8;
constexpr size_t kPathRoom = 4096;

struct Kept {
    char folder[kPathRoom];
    char file[kPathRoom];
};
Kept kept[kMostFolders];
volatile sig_atomic_t keptCount = 0;

std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

// The file goes first, since rmdir takes only an empty folder. Both calls are allowed in a signal
// handler.
void removeKept(const Kept& folder) {
    unlink(folder.file);
    rmdir(folder.folder);
}

void removeAllAndEnd(int signal) {
    removePrivateFolders();
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one waits until the handler returns.
    // The default action then ends the process, and its parent sees the signal as the cause.
    raise(signal);
}

}  // namespace

void removePrivateFolders() {
    for (int i = 0; i < keptCount; ++i) removeKept(kept[i]);
}

std::string makePrivateFolder(const char* fileName, std::string& why) {
    std::string base = temporaryBase();
    std::string pattern = base + "/glommerax.XXXXXX";
    // mkdtemp replaces the X's in place, so this path is as long as the final one. The test below
    // thus holds for both copies: at most 4095 characters and the NUL.
    std::string file = pattern + "/" + fileName;
    if (keptCount == kMostFolders || file.size() >= kPathRoom) {
        why = "cannot make a temporary folder in " + base + ": " + std::strerror(ENAMETOOLONG);
        return "";
    }
    // Signals wait while the folder is made and noted, so that none is left
    // unnoted.
    sigset_t blocked, before;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&blocked, signal);
    sigprocmask(SIG_BLOCK, &blocked, &before);
    bool made = mkdtemp(pattern.data()) != nullptr;
    // Saved at once, since later calls may change errno before the message is made.
    int error = errno;
    if (made) {
        file = pattern + "/" + fileName;
        Kept& slot = kept[keptCount];
        std::memcpy(slot.folder, pattern.c_str(), pattern.size() + 1);
        std::memcpy(slot.file, file.c_str(), file.size() + 1);
        keptCount = keptCount + 1;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!made) {
        why = "cannot make a temporary folder in " + base + ": " + std::strerror(error);
        return "";
    }
    return pattern;
}

void removePrivateFolder(const std::string& folder) {
    sigset_t blocked, before;
    sigfillset(&blocked);
    sigprocmask(SIG_BLOCK, &blocked, &before);
    for (int i = keptCount - 1; i >= 0; --i) {
        if (folder != kept[i].folder) continue;
        removeKept(kept[i]);
        // The last slot fills the gap, so the slots in use stay together: with three folders,
        // removing the first puts the third at index 0. A signal during this copy would find a
        // path half replaced.
        kept[i] = kept[keptCount - 1];
        keptCount = keptCount - 1;
        break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void removePrivateFoldersOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = removeAllAndEnd;
        sigemptyset(&action.sa_mask);
        // Each handler also holds back the other two signals, so one removal is not interrupted by
        // another.
        for (int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, other);
        sigaction(signal, &action, nullptr);
    }
}

std::string whyNoPrivateFolder() {
    std::string why;
    // No file named "probe" is created, only its path noted; unlink then fails harmlessly and
    // rmdir removes the folder.
    std::string folder = makePrivateFolder("probe", why);
    if (!folder.empty()) removePrivateFolder(folder);
    return why;
}

bool preparePrivateFolders(const char* program) {
    std::string why = whyNoPrivateFolder();
    if (why.empty()) return true;
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return false;
}

// A temporary folder's clean-up stays inside it: links in it to a file and to
// a folder elsewhere, in folders whose permissions a test took away, are
// removed, and what they point to keeps its permissions and its contents.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process_runner.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// An entry of a folder beside the one cleaned up, as it must stay.
struct OutsideEntry {
    const char* name;
    bool isFolder;
    const char* content;  // of a file
    const char* mode;     // in octal
};

// The folder's permissions are set last, so that it can be filled first.
const OutsideEntry kOutside[] = {
    {"file.txt", false, "a file outside\n", "0444"},
    {"folder", true, "", "0555"},
    {"folder/inner.txt", false, "a file in a folder outside\n", "0400"},
};

// The permissions of the entry itself, in octal; empty when there is none.
std::string modeOf(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) return "";
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return octal;
}

void makeOutside(const TemporaryFolder& outside) {
    for (const OutsideEntry& entry : kOutside) {
        if (entry.isFolder) {
            fs::create_directory(outside.file(entry.name));
        } else {
            outside.write(entry.name, entry.content);
        }
    }
    for (auto it = std::rbegin(kOutside); it != std::rend(kOutside); ++it) {
        auto mode = static_cast<fs::perms>(std::strtol(it->mode, nullptr, 8));
        fs::permissions(outside.file(it->name), mode);
    }
}

// Links to every outside entry and to the outside folder itself, at the top
// and in a folder closed to everyone, whose folder is closed as well.
std::string makeAndCleanLinkingFolder(const TemporaryFolder& outside) {
    TemporaryFolder work;
    fs::create_directory(work.file("closed"));
    int links = 0;
    for (std::string place : {"", "closed/"}) {
        for (const OutsideEntry& entry : kOutside) {
            std::string link = place + "link-" + std::to_string(++links);
            fs::create_symlink(outside.file(entry.name), work.file(link));
        }
        fs::create_symlink(outside.path(), work.file(place + "link-to-the-outside-folder"));
    }
    work.write("closed/own.txt", "own\n");
    fs::permissions(work.file("closed/own.txt"), fs::perms::none);
    fs::permissions(work.file("closed"), fs::perms::none);
    fs::permissions(work.path(), fs::perms::owner_read);
    return work.path();
}

TEST(TemporaryFolderCleanUp, RemovesLinksAndLeavesWhatTheyPointToAsItWas) {
    TemporaryFolder outside;
    makeOutside(outside);
    std::string outsideMode = modeOf(outside.path());

    std::string cleaned = makeAndCleanLinkingFolder(outside);

    std::error_code ignored;
    EXPECT_FALSE(fs::exists(fs::symlink_status(cleaned, ignored))) << cleaned;
    EXPECT_EQ(modeOf(outside.path()), outsideMode);
    for (const OutsideEntry& entry : kOutside) {
        std::string path = outside.file(entry.name);
        EXPECT_EQ(fs::is_directory(fs::symlink_status(path)), entry.isFolder) << entry.name;
        EXPECT_EQ(modeOf(path), entry.mode) << entry.name;
        if (!entry.isFolder) {
            EXPECT_EQ(outside.read(entry.name), entry.content) << entry.name;
        }
    }
}

// Without a place to make it in, a test would write beside the root folder;
// it stops with the reason instead. The child writes its messages into this
// test's folder, and ends without removing it, as exit leaves the objects
// on its stack alone.
TEST(TemporaryFolderWithoutAPlace, StopsTheTestsWithTheReason) {
    TemporaryFolder work;
    work.write("not-a-folder", "");
    std::string notAFolder = work.file("not-a-folder");
    std::string messages = work.file("messages");
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        int out = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::setenv("TMPDIR", notAFolder.c_str(), 1);
        TemporaryFolder nowhere;
        _exit(0);
    }
    ProcessEnd end =
        waitForChild(child, std::chrono::steady_clock::now() + std::chrono::minutes(1));
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_EQ(work.read("messages"),
              "tests: no system temporary folder to work in: Not a directory\n");
}

}  // namespace

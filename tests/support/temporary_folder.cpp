#include "support/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/process_runner.h"
#include "support/stop_the_tests.h"

namespace fs = std::filesystem;

namespace {

bool isRealFolder(const fs::directory_entry& entry) {
    std::error_code ignored;
    return entry.symlink_status(ignored).type() == fs::file_type::directory;
}

// `nofollow` as well: the library then looks at the entry itself once more,
// and refuses to change a link rather than change what it points to.
void giveOwnerAllOf(const fs::path& folder) {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all,
                    fs::perm_options::add | fs::perm_options::nofollow, ignored);
}

void openFolderAndBelow(const fs::path& folder) {
    giveOwnerAllOf(folder);
    std::error_code failed;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        if (isRealFolder(*it)) openFolderAndBelow(it->path());
    }
}

}  // namespace

void openFoldersForRemoval(const std::string& folder) {
    std::error_code ignored;
    if (fs::symlink_status(folder, ignored).type() != fs::file_type::directory) return;
    openFolderAndBelow(folder);
}

TemporaryFolder::TemporaryFolder() {
    std::error_code failed;
    fs::path root = fs::temp_directory_path(failed);
    if (failed) stopTheTests("no system temporary folder to work in", failed.message());
    std::string pattern = (root / "glommerax-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        stopTheTests("cannot make a temporary folder " + pattern, std::strerror(errno));
    }
    folder = pattern;
}

// Only folders need their permissions back: removing an entry asks for write
// permission on the folder that holds it, never on the entry itself.
TemporaryFolder::~TemporaryFolder() {
    openFoldersForRemoval(folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void TemporaryFolder::write(const std::string& name, const std::string& content) const {
    fs::path target = fs::path(folder) / name;
    fs::create_directories(target.parent_path());
    writeWholeFile(target.string(), content);
}

std::string TemporaryFolder::read(const std::string& name) const {
    return readWholeFile(file(name));
}

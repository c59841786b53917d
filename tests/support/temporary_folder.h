#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Clean-up stays inside the folder: it gives the
// owner back the folders a test closed, never anything a link points to, and
// it removes links, not what they point to.
//
// When no folder can be made the process ends with a message: a test that
// went on would write beside the root folder instead.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string file(const std::string& name) const { return folder + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::string folder;
};

// Gives the owner read, write and search permission on `folder` and on every
// folder below it, so that all of it can be removed. Links are left alone,
// and so is what they point to.
void openFoldersForRemoval(const std::string& folder);

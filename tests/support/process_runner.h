#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Runs a program as a separate process in a working folder, with its standard
// input taken from a string (or closed) and its standard output collected.
struct ProcessRun {
    std::string executable;
    std::vector<std::string> arguments;
    std::string workingDirectory;
    std::vector<std::pair<std::string, std::string>> environment;  // added or replaced
    std::vector<std::string> unsetEnvironment;
    std::string standardInput;
    bool closeStandardInput = false;
    bool closeStandardOutput = false;
    int timeoutSeconds = 120;
};

// How a child process ended.
struct ProcessEnd {
    int exitStatus = -1;  // the exit code when the process exited
    int signal = 0;       // the signal that ended it, if one did
    bool timedOut = false;
};

// Waits for the child, and kills it once the deadline has passed.
ProcessEnd waitForChild(pid_t child, std::chrono::steady_clock::time_point deadline);

struct ProcessResult : ProcessEnd {
    std::string standardOutput;
    std::string standardError;
};

ProcessResult runProcessAndWait(const ProcessRun& run);

// A fresh folder under the system's temporary folder, removed when the
// object goes.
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

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);

// The test build of the interpreter and the source tree.
std::string testBinary();
std::string sourceDirectory();

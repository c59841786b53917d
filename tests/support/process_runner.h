#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/temporary_folder.h"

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
    // Standard output written to this file or device instead of collected.
    std::string standardOutputTo;
    // That file kept and written at its end, as `>>` does.
    bool appendStandardOutput = false;
    // The largest file the child may write, in bytes; 0 for no limit. The
    // child meets the signal that passing it sends with its default action,
    // so a process that does not guard against it dies of it.
    unsigned long fileSizeLimit = 0;
    // The child's address space, in bytes; 0 for no limit.
    unsigned long memoryLimit = 0;
    // The child is held to permission bits even when the tests run as root:
    // it loses the capabilities that override them, for good, before it
    // starts. A child that cannot lose them ends with status 125.
    bool heldToPermissions = false;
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

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);

// The test build of the interpreter and the source tree.
std::string testBinary();
std::string sourceDirectory();

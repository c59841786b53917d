/*
 * Runs a program as a child process and returns its output and the way it ended. Input and output
 * pass through files in a temporary folder rather than pipes, so a child that prints a lot cannot
 * block while the parent merely waits. Between fork and exec the child applies the settings of the
 * run; the parent polls until the child ends or the deadline passes, then reads the files.
 */
#include "support/process_runner.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

int openInputFile(const std::string& path) { return ::open(path.c_str(), O_RDONLY); }

}  // namespace

// A file that cannot be opened reads as an empty string.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

ProcessEnd waitForChild(pid_t child, std::chrono::steady_clock::time_point deadline) {
    ProcessEnd end;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop looks again every 2
    // ms.
    while (::waitpid(child, &status, WNOHANG) != child) {
        // The blocking wait after the kill reaps the child and fills `status`, so a timed-out run
        // normally reports SIGKILL as its signal too.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            end.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

namespace {

// Root passes every permission check through two capabilities. Taken out of
// the bounding set, they are gone from the process and everything it
// executes, so a child of root meets permission bits as its owner would.
bool holdToPermissions() {
    if (::geteuid() != 0) return true;
    return ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

}  // namespace

ProcessResult runProcessAndWait(const ProcessRun& run) {
    TemporaryFolder scratch;
    std::string inputPath = scratch.file("stdin");
    std::string outputPath = scratch.file("stdout");
    std::string errorPath = scratch.file("stderr");
    // Written before the fork, so the child finds its input complete.
    writeWholeFile(inputPath, run.standardInput);

    pid_t child = ::fork();
    if (child == 0) {
        // Setup failures show up as exit statuses: 125 here, 126 for the folder, 127 when exec
        // fails. _exit skips the exit handlers and stream buffers copied from the parent.
        if (run.heldToPermissions && !holdToPermissions()) _exit(125);
        // Comes before the opens and the exec, so a relative output target or executable path is
        // taken from the working folder.
        if (!run.workingDirectory.empty() && ::chdir(run.workingDirectory.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : run.environment) ::setenv(name.c_str(), value.c_str(), 1);
        for (const auto& name : run.unsetEnvironment) ::unsetenv(name.c_str());
        if (run.closeStandardInput) {
            ::close(STDIN_FILENO);
        } else {
            int in = openInputFile(inputPath);
            ::dup2(in, STDIN_FILENO);
            ::close(in);
        }
        // An ignored signal stays ignored across exec. With the default restored, passing the
        // limit kills the child instead of only failing its write.
        if (run.fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Limits address space, not the memory actually in use.
        if (run.memoryLimit > 0) {
            rlimit limit{run.memoryLimit, run.memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (run.closeStandardOutput) {
            ::close(STDOUT_FILENO);
        } else {
            // With another target, the scratch output file is never made and `standardOutput`
            // comes back empty.
            const std::string& target =
                run.standardOutputTo.empty() ? outputPath : run.standardOutputTo;
            int mode = run.appendStandardOutput ? O_APPEND : O_TRUNC;
            int out = ::open(target.c_str(), O_WRONLY | O_CREAT | mode, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::close(out);
        }
        int err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        ::close(err);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(run.executable.c_str()));
        for (const auto& argument : run.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(run.executable.c_str(), argv.data());
        _exit(127);
    }

    ProcessResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
    // Fills only the ProcessEnd part of the result; the files are read afterwards, when the child
    // can write no more.
    static_cast<ProcessEnd&>(result) = waitForChild(child, deadline);
    result.standardOutput = readWholeFile(outputPath);
    result.standardError = readWholeFile(errorPath);
    return result;
}

std::string testBinary() { return GLOMMERAX_TEST_BINARY; }
std::string sourceDirectory() { return GLOMMERAX_SOURCE_DIR; }

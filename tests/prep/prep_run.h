#pragma once

#include <string>
#include <vector>

#include "support/process_runner.h"

// A file written into the working folder before a run.
struct PrepFile {
    std::string name;
    std::string content;
};

// An environment variable for the run; a value of none unsets it.
struct PrepVariable {
    const char* name;
    const char* value;
};

struct PrepOutcome {
    bool succeeded = false;
    std::string output;   // the exact bytes of the output file
    std::string console;  // everything printed meanwhile
};

// Sets variables for its lifetime and puts back what was there before.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<PrepVariable>& variables);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> saved;
};

// A fresh temporary folder that is the working directory while it lives, so
// that include paths, which are taken from the working directory, find the
// files written into it.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const TemporaryFolder& folder() const { return temporary; }

private:
    TemporaryFolder temporary;
    std::string previous;
};

// Writes `source` as prog.glx beside `files` in `work` and preprocesses it
// into prog.glx,opp under `variables`.
PrepOutcome preprocessIn(const WorkingFolder& work, const std::string& source,
                         const std::vector<PrepFile>& files = {},
                         const std::vector<PrepVariable>& variables = {});

// The same in a working folder of its own.
PrepOutcome preprocess(const std::string& source, const std::vector<PrepFile>& files = {},
                       const std::vector<PrepVariable>& variables = {});

// One row of a table-driven preprocessing test.
struct PrepCase {
    const char* name;
    std::string source;
    std::string output;
    std::string console = "";
    bool succeeds = true;
    std::vector<PrepVariable> variables = {};
    std::vector<PrepFile> files = {};
};

// Whether the text is the pattern with each '#' standing for one or more
// decimal digits, as the random directive writes them.
bool matchesWithNumbers(const std::string& text, const std::string& pattern);

// Runs the row and compares the outcome with it.
void expectPreprocessed(const PrepCase& row);

// Names the rows of a parameterised suite.
struct PrepCaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

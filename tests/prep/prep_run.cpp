/*
 * Runs the preprocessor on a source text in a temporary folder and returns its success, output
 * file and console text. The working directory and the environment belong to the whole process, so
 * both are changed through objects that put them back when they go out of scope. The input files
 * are written first, then the variables are set, and the output is read only after the
 * preprocessor is gone.
 */
#include "prep/prep_run.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "prep/preprocessor.h"
#include "support/interpreter_state.h"

ScopedEnvironment::ScopedEnvironment(const std::vector<PrepVariable>& variables) {
    for (const PrepVariable& variable : variables) {
        const char* old = std::getenv(variable.name);
        saved.push_back({variable.name, old != nullptr, old != nullptr ? old : ""});
        if (variable.value == nullptr) {
            ::unsetenv(variable.name);
        } else {
            ::setenv(variable.name, variable.value, 1);
        }
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Undone backwards, so that a variable named twice ends as it began: if X was unset and then
    // set to 1 and to 2, it goes back to 1 and is then unset.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->wasSet) {
            ::setenv(it->name.c_str(), it->value.c_str(), 1);
        } else {
            ::unsetenv(it->name.c_str());
        }
    }
}

WorkingFolder::WorkingFolder() {
    char current[PATH_MAX];
    if (::getcwd(current, sizeof current) != nullptr) previous = current;
    std::filesystem::current_path(temporary.path());
}

WorkingFolder::~WorkingFolder() {
    // A destructor must not throw, so a failure to go back is dropped. The directory is left
    // before the temporary member is destroyed.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

PrepOutcome preprocessIn(const WorkingFolder& work, const std::string& source,
                         const std::vector<PrepFile>& files,
                         const std::vector<PrepVariable>& variables) {
    const TemporaryFolder& folder = work.folder();
    folder.write("prog.glx", source);
    for (const PrepFile& file : files) folder.write(file.name, file.content);
    ScopedEnvironment environment(variables);
    PrepOutcome outcome;
    {
        CapturedOutput captured;
        Preprocessor preprocessor;
        outcome.succeeded = preprocessor.preprocessFile("prog.glx", "prog.glx,opp");
        outcome.console = captured.take();
    }
    outcome.output = folder.read("prog.glx,opp");
    return outcome;
}

PrepOutcome preprocess(const std::string& source, const std::vector<PrepFile>& files,
                       const std::vector<PrepVariable>& variables) {
    WorkingFolder work;
    return preprocessIn(work, source, files, variables);
}

void expectPreprocessed(const PrepCase& row) {
    PrepOutcome outcome = preprocess(row.source, row.files, row.variables);
    EXPECT_EQ(outcome.succeeded, row.succeeds);
    EXPECT_EQ(outcome.output, row.output);
    EXPECT_EQ(outcome.console, row.console);
}

bool matchesWithNumbers(const std::string& text, const std::string& pattern) {
    size_t at = 0;
    for (char expected : pattern) {
        if (expected != '#') {
            if (at >= text.size() || text[at] != expected) return false;
            ++at;
            continue;
        }
        // A # takes the whole run of digits and gives none back, so the pattern #5 does not match
        // 15.
        size_t digits = at;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == at) return false;
        at = digits;
    }
    return at == text.size();
}

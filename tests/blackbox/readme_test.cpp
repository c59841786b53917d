// Every program in the README runs on the day it names and prints exactly
// what it says. A program is a fenced block marked glx; the lines after its
// closing fence are one or more check comments, each a run of its own:
//   <!-- check YYYY-MM-DD [stdin "..."] [env NAME=VALUE]... [unset NAME]...
//        prints "..." -->   (on one line)
// Quoted texts take the escapes \n, \t, \r, \" and \\.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_runner.h"

namespace {

struct ReadmeProgram {
    int line = 0;   // of the opening fence
    int check = 0;  // which of its checks, counted from 1
    std::string code;
    std::string date;
    std::string standardInput;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unsetEnvironment;
    std::string expected;
    std::string problem;  // why the check comment could not be read
};

void PrintTo(const ReadmeProgram& program, std::ostream* out) {
    *out << "README.md line " << program.line << ", check " << program.check;
}

// The character that an escape stands for, or 0 for no escape.
char unescaped(int escaped) {
    switch (escaped) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case '"':
        case '\\':
            return static_cast<char>(escaped);
        default:
            return 0;
    }
}

// Reads a double-quoted text with its escapes from `in`.
bool readQuoted(std::istringstream& in, std::string& out) {
    in >> std::ws;
    if (in.get() != '"') return false;
    out.clear();
    for (int c = in.get(); c != EOF; c = in.get()) {
        if (c == '"') return true;
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        char escaped = unescaped(in.get());
        if (escaped == 0) return false;
        out += escaped;
    }
    return false;
}

const std::string kOpen = "<!-- check ";
const std::string kClose = " -->";

// A check may be indented like its block.
std::string trimmed(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    return start == std::string::npos ? "" : line.substr(start);
}

bool isCheck(const std::string& line) { return trimmed(line).rfind(kOpen, 0) == 0; }

std::string readCheck(const std::string& indentedLine, ReadmeProgram& program) {
    std::string line = trimmed(indentedLine);
    if (!isCheck(line) || line.size() < kOpen.size() + kClose.size() ||
        line.compare(line.size() - kClose.size(), kClose.size(), kClose) != 0) {
        return "no check comment after the block";
    }
    std::istringstream in(line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size()));
    in >> program.date;
    for (std::string word; in >> word;) {
        if (word == "stdin") {
            if (!readQuoted(in, program.standardInput)) return "bad stdin text";
        } else if (word == "env") {
            std::string assignment;
            in >> assignment;
            size_t equals = assignment.find('=');
            if (equals == std::string::npos) return "env needs NAME=VALUE";
            program.environment.emplace_back(assignment.substr(0, equals),
                                             assignment.substr(equals + 1));
        } else if (word == "unset") {
            std::string name;
            in >> name;
            program.unsetEnvironment.push_back(name);
        } else if (word == "prints") {
            if (!readQuoted(in, program.expected)) return "bad prints text";
            in >> std::ws;
            return in.eof() ? "" : "text after prints";
        } else {
            return "unknown word " + word;
        }
    }
    return "no prints";
}

// A fence may be indented, as inside a list; its code loses that indent.
size_t indentOf(const std::string& line) { return line.find_first_not_of(' '); }

std::string withoutIndent(const std::string& line, size_t indent) {
    size_t blanks = std::min(indent, indentOf(line));
    return blanks >= line.size() ? "" : line.substr(blanks);
}

std::vector<ReadmeProgram> discoverPrograms() {
    std::vector<ReadmeProgram> programs;
    std::istringstream readme(readWholeFile(sourceDirectory() + std::string("/README.md")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t indent = indentOf(lines[i]);
        std::string fence = indent == std::string::npos ? "" : lines[i].substr(indent);
        if (isCheck(fence)) {
            ReadmeProgram orphan;
            orphan.line = static_cast<int>(i + 1);
            orphan.problem = "a check comment without a glx block before it";
            programs.push_back(orphan);
            continue;
        }
        if (fence.rfind("```", 0) != 0) continue;
        size_t close = i + 1;
        while (close < lines.size() && withoutIndent(lines[close], indent) != "```") ++close;
        if (fence != "```glx") {
            i = close;
            continue;
        }
        ReadmeProgram block;
        block.line = static_cast<int>(i + 1);
        for (size_t j = i + 1; j < close; ++j) block.code += withoutIndent(lines[j], indent) + "\n";
        size_t next = close + 1;
        do {
            ReadmeProgram program = block;
            program.check = static_cast<int>(next - close);
            program.problem = next < lines.size() ? readCheck(lines[next], program)
                                                  : "no check comment after the block";
            programs.push_back(program);
            ++next;
        } while (next < lines.size() && isCheck(lines[next]));
        i = next - 1;
    }
    return programs;
}

class ReadmeExample : public ::testing::TestWithParam<ReadmeProgram> {};

TEST_P(ReadmeExample, PrintsWhatItsCheckSays) {
    const ReadmeProgram& program = GetParam();
    ASSERT_EQ(program.problem, "");
    TemporaryFolder work;
    work.write("prog.glx", program.code);
    ProcessRun run;
    run.executable = testBinary();
    run.arguments = {"prog.glx"};
    run.workingDirectory = work.path();
    run.environment = program.environment;
    run.unsetEnvironment = program.unsetEnvironment;
    run.environment.emplace_back("GLOMMERAX_TEST_DATE", program.date);
    run.standardInput = program.standardInput;
    run.timeoutSeconds = 20;
    ProcessResult result = runProcessAndWait(run);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, program.expected) << program.code;
}

std::string programName(const ::testing::TestParamInfo<ReadmeProgram>& info) {
    return "Line" + std::to_string(info.param.line) + "Check" + std::to_string(info.param.check);
}

INSTANTIATE_TEST_SUITE_P(AsShipped, ReadmeExample, ::testing::ValuesIn(discoverPrograms()),
                         programName);

}  // namespace

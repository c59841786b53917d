// The server's diagnostics are the check's report: the same problems in the
// same order, at the same lines and columns, with the same texts; a problem
// of an included file stands at the include line and names its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/checker.h"
#include "day/calendar_date.h"
#include "lsp/lsp_session.h"
#include "lsp/uri.h"
#include "support/line_of_pieces.h"
#include "support/temporary_folder.h"

namespace {

struct AgreementCase {
    const char* name;
    const char* date;
    std::string program;
    // The text of the file "lib", which the program includes as LIB.
    std::string library;
};

void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.name; }

// The include directive reads a dot as the end of the path: each dot of the
// folder's path is escaped.
std::string includeOf(const std::string& path) {
    std::string directive = "##<";
    for (char c : path) directive += c == '.' ? std::string("\\.") : std::string(1, c);
    return directive;
}

std::string shown(int line, int column, Severity severity, const std::string& message) {
    return std::to_string(line) + ":" + std::to_string(column) + ": " + severityName(severity) +
           ": " + message;
}

Severity severityOf(const json& diagnostic) {
    int severity = diagnostic["severity"];
    return severity == 1 ? Severity::Error : severity == 2 ? Severity::Warning : Severity::Note;
}

// The report as the server places it: an included file's problem at the
// column of its include directive.
std::vector<std::string> checksReport(const std::string& path, const std::string& program,
                                      const CalendarDate& date) {
    size_t include = program.find("##<");
    size_t lineStart = include == std::string::npos ? 0 : program.rfind('\n', include) + 1;
    int includeLine = 1;
    for (size_t at = 0; at < lineStart; ++at) includeLine += program[at] == '\n' ? 1 : 0;
    std::vector<std::string> report;
    for (const Diagnostic& d : checkProgram(path.c_str(), date)) {
        if (d.file == path) {
            report.push_back(shown(d.line, d.column, d.severity, d.message));
            continue;
        }
        report.push_back(shown(includeLine, static_cast<int>(include - lineStart) + 1, d.severity,
                               "in the included " + d.file + ":" + std::to_string(d.line) + ":" +
                                   std::to_string(d.column) + ": " + d.message));
    }
    return report;
}

class CheckAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(CheckAgreement, PublishesTheChecksReport) {
    const AgreementCase& c = GetParam();
    TemporaryFolder folder;
    std::string program = c.program;
    size_t library = program.find("LIB");
    if (library != std::string::npos) program.replace(library, 3, includeOf(folder.file("lib")));
    folder.write("lib", c.library);
    folder.write("prog.glx", program);
    CalendarDate date;
    ASSERT_TRUE(parseIsoDate(c.date, date));

    LspSession session;
    session.start({{"date", c.date}, {"includeFolder", folder.path()}});
    std::string uri = uri::ofPath(folder.file("prog.glx"));
    session.open(uri, program);
    // The note on the fit comes once the typing has paused.
    session.wait(Server::kNoteSettleMs);
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(uri, diagnostics));
    std::vector<std::string> published;
    for (const json& d : diagnostics) {
        published.push_back(shown(d["range"]["start"]["line"].get<int>() + 1,
                                  d["range"]["start"]["character"].get<int>() + 1, severityOf(d),
                                  d["message"]));
    }
    EXPECT_EQ(published, checksReport(folder.file("prog.glx"), program, date));
    EXPECT_FALSE(published.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CheckAgreement,
    ::testing::Values(
        AgreementCase{"TheStarsOfTheReadme", "2020-04-05",
                      "// stars.glx\nCOPY 5 TO CEL 1\nDECLARE CELL 1 AS count\n"
                      "WHILE count > 0 DO GOSUB 20\n"
                      "IF count = 0 THEN WRITE CHAR 10 ELS WRITE CHAR 33\nwrite char 10\nSTOP\n"
                      "LINE 20: WRITE CHAR 42\nSUB 1 FROM count\n",
                      ""},
        AgreementCase{"AFormTheFitMends", "2020-04-05", "REPEAT ADD 1 TO CELL 1 UNTIL CELL 1 > 2\n",
                      ""},
        AgreementCase{"NamesTheDayRejects", "2027-01-10",
                      "DECLARE CELL 1 AS row\nDECLARE CELL 2 AS ab0\nADD 1 TO row\n"
                      "IF row < 10 THEN WRITE CHAR 32\nWHILE ab0 < 3 DO ADD 1 TO ab0\n",
                      ""},
        AgreementCase{"MacroCalls", "2020-04-05",
                      "##:TWICE ADD #0 TO #0\nTWICE(CELL 1)\nTWICE(cel 1) TWICE(CELL 2)\n"
                      "TWICE()\nGOSUB 3\n",
                      ""},
        AgreementCase{"AnIncludedFileAndTheLinesAfterIt", "2020-04-05",
                      "COPY 1 TO CELL 1\nLIB\nwrite char 10\nGOSUB 9\nCOPY -5 TO CELL 2\n",
                      "STOP\nwrite char 10\nGOSUB 5\n"},
        AgreementCase{"AMissingInclude", "2020-04-05", "STOP\n##<nothere\nSTOP\n", ""},
        AgreementCase{"CarriageReturns", "2020-04-05",
                      "COPY 5 TO CEL 1\r\nIF CELL 1 == 0 THEN STOP\r\nwrite char 10\r\n", ""},
        AgreementCase{"Warnings", "2024-01-01",
                      "ADD 1 TO 5\nGOTO 77\nIF 1 THEN STOP\nCOPY 1 TO undeclared\n", ""},
        AgreementCase{
            "ALineReadInPieces", "2020-04-05",
            lineOfPieces({"COPY 5 TO CEL 1", "  write char 10", "IF CELL 1 == 0 THEN STOP"}) +
                "\nGOSUB 3\n",
            ""}));

}  // namespace

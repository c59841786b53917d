// Lines longer than the preprocessor reads at once: every feature finds what
// each piece reads as at its real place in the document's line, counted in
// UTF-16 units, and a name, keyword or call cut by a piece's end is two
// words, as the interpreter reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/lsp_session.h"
#include "lsp/uri.h"
#include "prep/preprocessor.h"
#include "support/line_of_pieces.h"
#include "support/temporary_folder.h"

namespace {

constexpr size_t kPiece = Preprocessor::kLongestPiece;
const char kDate[] = "2027-01-10";
const char kLibrary[] = "lib";

// The text, then a comment that makes it `length` bytes long.
std::string filledWithAComment(const std::string& text, size_t length) {
    return text + " //" + std::string(length - text.size() - 3, ' ');
}

// Blanks, then the text, which ends its piece.
std::string endingAPiece(const std::string& text) {
    return std::string(kPiece - text.size(), ' ') + text;
}

// Line 0 is 25,000 bytes long. The first pieces hold characters of two and
// four bytes, which take one and two UTF-16 units. Line 2's first piece ends
// within a name, line 3's is full and ends the line. On 2027-01-10 IF-THEN is not allowed, and
// lower-case names break the rules.
std::vector<std::string> documentLines() {
    return {
        lineOfPieces({"DECLARE CELL 1 AS ALPHA // \xc3\xa9\xf0\x9f\x98\x80",
                      "LINE 40: DECLARE CELL 2 AS BETA",
                      filledWithAComment("  IF BETA > 0 THEN GOTO 40", 25000 - 2 * kPiece)}),
        "GOTO 40",
        endingAPiece("DECLARE CELL 3 AS gam") + "ma STOP",
        lineOfPieces({"STOP", ""}),
        lineOfPieces({"COPY 1 TO CELL 1 // \xc3\xa9", "write CHAR 10"}),
        "##:TWICE ADD #0 TO #0",
        lineOfPieces({"STOP // \xf0\x9f\x98\x80", "TWICE(CELL 1)"}),
        lineOfPieces({"STOP", "STOP", std::string("##<") + kLibrary}),
    };
}

// UTF-16 units of UTF-8 text: one for each byte that starts a character,
// one more for a character of four bytes.
int64_t unitsOf(const std::string& text) {
    int64_t units = 0;
    for (unsigned char byte : text) units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    return units;
}

// The first `text` in a piece of a document line.
struct Place {
    size_t line;
    size_t piece;
    std::string text;
};

Place place(size_t line, size_t piece, const std::string& text) { return {line, piece, text}; }

enum class Feature { Hover, Definition, Diagnostic, QuickFix, Symbol, Completion };

// What a feature answers at a place: the range it names and a part of its
// text (a hover's, a definition's URI, a diagnostic's message, a fix's
// title and new text, a symbol's name, the completion's labels).
struct LongLineCase {
    const char* name;
    Feature feature;
    Place at;
    // The range, `length` bytes from `shown` (all of its text when 0, or to
    // the end of its piece); none for a completion.
    Place shown;
    size_t length;
    std::string says;
};

void PrintTo(const LongLineCase& c, std::ostream* out) { *out << c.name; }

constexpr size_t kToPieceEnd = ~size_t{0};

class LongLines : public ::testing::TestWithParam<LongLineCase> {
protected:
    void SetUp() override {
        library.write(kLibrary, "STOP\n");
        for (const std::string& line : lines) text += line + "\n";
        session.start({{"date", kDate}, {"includeFolder", library.path()}});
        session.open(uri, text);
        session.wait(Server::kNoteSettleMs);
    }

    size_t byteOf(const Place& place) const {
        const std::string& line = lines[place.line];
        size_t start = place.piece * kPiece;
        size_t found = line.find(place.text, start);
        EXPECT_LT(found, std::min(start + kPiece, line.size() + 1)) << place.text;
        return found;
    }
    json positionOf(size_t line, size_t byte) const {
        return position(static_cast<int64_t>(line), unitsOf(lines[line].substr(0, byte)));
    }
    json rangeOf(const Place& shown, size_t length) const {
        size_t start = byteOf(shown);
        size_t end = length == 0 ? start + shown.text.size()
                     : length == kToPieceEnd
                         ? std::min(start - start % kPiece + kPiece, lines[shown.line].size())
                         : start + length;
        return {{"start", positionOf(shown.line, start)}, {"end", positionOf(shown.line, end)}};
    }
    json where(const Place& place) const {
        return {{"textDocument", documentId(uri)},
                {"position", positionOf(place.line, byteOf(place))}};
    }

    // The range and text of the feature's answer at the place.
    void answer(const LongLineCase& c, json& range, std::string& said) {
        json at = where(c.at);
        if (c.feature == Feature::Hover || c.feature == Feature::Definition) {
            json result = session.request(
                c.feature == Feature::Hover ? "textDocument/hover" : "textDocument/definition",
                at)["result"];
            if (!result.is_object()) return;
            range = result["range"];
            said = c.feature == Feature::Hover ? result["contents"]["value"] : result["uri"];
        } else if (c.feature == Feature::Diagnostic) {
            json diagnostics;
            ASSERT_TRUE(session.lastPublished(uri, diagnostics));
            for (const json& found : diagnostics) {
                if (found["range"]["start"] != at["position"]) continue;
                range = found["range"];
                said = found["message"];
            }
        } else if (c.feature == Feature::QuickFix) {
            json line = at["position"]["line"];
            json actions = session.request(
                "textDocument/codeAction",
                {{"textDocument", documentId(uri)},
                 {"range", {{"start", position(line, 0)}, {"end", position(line, 0)}}},
                 {"context", {{"diagnostics", json::array()}}}})["result"];
            for (const json& action : actions) {
                if (!action.value("isPreferred", false)) continue;
                const json& edit = action["edit"]["changes"][uri][0];
                range = edit["range"];
                said =
                    action["title"].get<std::string>() + " / " + edit["newText"].get<std::string>();
            }
        } else if (c.feature == Feature::Symbol) {
            json symbols = session.request("textDocument/documentSymbol",
                                           {{"textDocument", documentId(uri)}})["result"];
            for (const json& symbol : symbols) {
                if (symbol["name"] != c.says) continue;
                range = symbol["selectionRange"];
                said = symbol["name"];
            }
        } else {
            json items = session.request("textDocument/completion", at)["result"];
            for (const json& item : items) {
                said += item["label"].get<std::string>() + "\n";
            }
        }
    }

    std::vector<std::string> lines = documentLines();
    TemporaryFolder library;
    std::string uri = uri::ofPath("/nowhere/prog.glx");
    std::string text;
    LspSession session;
};

TEST_P(LongLines, FindWhatEachPieceReadsAtItsPlace) {
    const LongLineCase& c = GetParam();
    json range;
    std::string said;
    answer(c, range, said);
    if (c.feature != Feature::Completion) {
        EXPECT_EQ(range, rangeOf(c.shown, c.length)) << said;
    }
    EXPECT_NE(said.find(c.says), std::string::npos) << said.substr(0, 2000);
}

std::string libraryUri() { return "/" + std::string(kLibrary); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLines,
    ::testing::Values(
        LongLineCase{"ANameInTheFirstPiece", Feature::Hover, place(0, 0, "ALPHA"),
                     place(0, 0, "ALPHA"), 0, "The name `ALPHA` passes the rules of 2027-01-10."},
        LongLineCase{"ALabelInTheSecondPiece", Feature::Hover, place(0, 1, "40"),
                     place(0, 1, "LINE 40:"), 0, "This instruction has line number 40"},
        LongLineCase{"ANameInTheThirdPiece", Feature::Hover, place(0, 2, "ETA"),
                     place(0, 2, "BETA"), 0, "The name `BETA` passes the rules of 2027-01-10."},
        LongLineCase{"AJumpInTheThirdPiece", Feature::Hover, place(0, 2, "40"), place(0, 2, "40"),
                     0,
                     "GOTO 40 goes on at line 1, which runs next: `LINE 40: DECLARE CELL 2 AS "
                     "BETA "},
        LongLineCase{"AForbiddenFormInTheThirdPiece", Feature::Hover, place(0, 2, "IF"),
                     place(0, 2, "IF"), 0, "**IF-THEN** is not allowed on 2027-01-10."},
        LongLineCase{"TheProblemInTheThirdPiece", Feature::Diagnostic, place(0, 2, "IF"),
                     place(0, 2, "IF"), 0,
                     "instructions of type IF-THEN are not allowed on 2027-01-10"},
        LongLineCase{"AJumpToASecondPiece", Feature::Definition, place(1, 0, "40"),
                     place(0, 1, "LINE 40"), kToPieceEnd, "file:///nowhere/prog.glx"},
        LongLineCase{"AJumpFromTheThirdPiece", Feature::Definition, place(0, 2, "40"),
                     place(0, 1, "LINE 40"), kToPieceEnd, "file:///nowhere/prog.glx"},
        LongLineCase{"TheLabelOfASecondPiece", Feature::Symbol, place(0, 1, "LINE"),
                     place(0, 1, "LINE 40:"), 0, "LINE 40"},
        LongLineCase{"TheNameOfASecondPiece", Feature::Symbol, place(0, 1, "BETA"),
                     place(0, 1, "BETA"), 0, "BETA"},
        // The name the first piece ends with, and the text that begins the
        // second, are read as two lines.
        LongLineCase{"TheEndOfANameAtAPiecesEnd", Feature::Hover, place(2, 0, "am"),
                     place(2, 0, "gam"), 0, "the name \"gam\" breaks the rules of 2027-01-10"},
        LongLineCase{"ANameEndsWithItsPiece", Feature::Diagnostic, place(2, 0, "gam"),
                     place(2, 0, "gam"), 0, "the name \"gam\" breaks the rules of 2027-01-10"},
        LongLineCase{"TheRestOfItBeginsALine", Feature::Diagnostic, place(2, 1, "ma"),
                     place(2, 1, "ma"), 0, "no instruction begins with \"ma\""},
        LongLineCase{"TheRestOfItIsNoName", Feature::Hover, place(2, 1, "ma"), place(2, 1, "ma"), 0,
                     "no instruction begins with \"ma\""},
        LongLineCase{"AKeywordToMendInASecondPiece", Feature::QuickFix, place(4, 1, "write"),
                     place(4, 1, "write"), 0, "Write the keyword in upper case: WRITE / WRITE"},
        LongLineCase{"AMacroCallInASecondPiece", Feature::Hover, place(6, 1, "WICE"),
                     place(6, 1, "TWICE"), 0,
                     "Once preprocessed the line reads `ADD CELL 1 TO CELL 1`."},
        LongLineCase{"ItsDefinition", Feature::Definition, place(6, 1, "TWICE"),
                     place(5, 0, "TWICE"), 0, "file:///nowhere/prog.glx"},
        LongLineCase{"AnIncludeInAThirdPiece", Feature::Hover, place(7, 2, "##<"),
                     place(7, 2, "##<"), kToPieceEnd, "Includes `"},
        LongLineCase{"TheFileItIncludes", Feature::Definition, place(7, 2, "lib"), place(0, 0, ""),
                     0, libraryUri()},
        // A piece begins an instruction as a line does, also after its label.
        LongLineCase{"CompletionWhereAPieceBegins", Feature::Completion, place(3, 1, ""), Place(),
                     0, "GOTO line\n"},
        LongLineCase{"CompletionAfterAPiecesLabel", Feature::Completion, place(0, 1, "DECLARE"),
                     Place(), 0, "GOTO line\n"}));

}  // namespace

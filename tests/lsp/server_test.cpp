/*
 * Tests the language server through LspSession, from the JSON that a client sends to the JSON that
 * comes back. Most tests start a session, open a document under kUri and look at the diagnostics
 * last published for it; the others check error codes, the lifecycle and unusual input. What
 * counts as a mistake depends on the date, so a test either sets one in the options or controls
 * the clock. Because sent messages pile up in the session, a test calls take before it checks that
 * something new was published, or that nothing was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "check/checker.h"
#include "lsp/lsp_session.h"
#include "lsp/text_document.h"
#include "lsp/uri.h"
#include "support/temporary_folder.h"

namespace {

// The text reaches the server through didOpen, not from disk. The path is repeated in the raw JSON
// of the BadMessage cases and in the expected glommerax-fit message, which must change along with
// it.
const char kUri[] = "file:///nowhere/stars.glx";

// The program of the README's "Finding mistakes", meant for 2020-04-05.
const char kStars[] =
    "// stars.glx: a row of as many stars as cell 1 says\n"
    "COPY 5 TO CEL 1\n"
    "DECLARE CELL 1 AS count\n"
    "WHILE count > 0 DO GOSUB 20\n"
    "IF count = 0 THEN WRITE CHAR 10 ELS WRITE CHAR 33\n"
    "write char 10\n"
    "STOP\n"
    "LINE 20: WRITE CHAR 42\n"
    "SUB 1 FROM count\n";

// Passed as initializationOptions; it makes the results independent of the session's clock.
const json kOnStarsDay = {{"date", "2020-04-05"}};

// Gives "line:character-line:character", counted from zero and with the end exclusive: the three
// letters of CEL after "COPY 5 TO " are 1:10-1:13.
std::string shown(const json& range) {
    return std::to_string(range["start"]["line"].get<int>()) + ":" +
           std::to_string(range["start"]["character"].get<int>()) + "-" +
           std::to_string(range["end"]["line"].get<int>()) + ":" +
           std::to_string(range["end"]["character"].get<int>());
}

TEST(Diagnostics, AreTheChecksWithRangesOverTheOffendingText) {
    LspSession session;
    session.start(kOnStarsDay);
    session.open(kUri, kStars);
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    std::vector<std::string> found;
    for (const json& d : diagnostics) {
        EXPECT_EQ(d["source"], "glommerax");
        found.push_back(shown(d["range"]) + " " + std::to_string(d["severity"].get<int>()) + " " +
                        d["message"].get<std::string>());
    }
    // The number after each range is the severity, 1 for an error and 2 for a warning. A range can
    // be narrower than the text its message quotes: 4:32-4:35 covers just ELS, while the message
    // quotes the rest of the line. The order of the list is compared too.
    EXPECT_EQ(
        found,
        (std::vector<std::string>{
            "1:10-1:13 2 the name \"CEL\" is declared nowhere: it reads 0 and is no cell; did "
            "you mean CELL?",
            "1:14-1:15 2 the text \"1\" after the instruction is ignored",
            "3:19-3:24 1 instructions of type GOSUB are not allowed on 2020-04-05; the day "
            "allows GOTO instead",
            "4:32-4:35 2 the text \"ELS WRITE CHAR 33\" after the instruction is ignored: did "
            "you mean ELSE?",
            "5:0-5:5 1 no instruction begins with \"write\": keywords are upper case (WRITE)"}));
}

TEST(Diagnostics, CountCharactersInUtf16Units) {
    LspSession session;
    session.start(kOnStarsDay);
    // The emoji takes four bytes and two UTF-16 units.
    session.open(kUri, "COPY \"\xf0\x9f\x98\x80\" TO CEL 1\n");
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    ASSERT_FALSE(diagnostics.empty());
    // Before CEL stand five units for "COPY ", four for the emoji and its quotes, and four for "
    // TO ", which makes 13. Counted in bytes it would be 15.
    EXPECT_EQ(shown(diagnostics[0]["range"]), "0:13-0:16");
}

TEST(Diagnostics, WaitForAPauseAfterAChange) {
    LspSession session;
    session.start(kOnStarsDay);
    session.open(kUri, kStars);
    // Drops the diagnostics from opening, which lastPublished would otherwise find during the
    // pause.
    session.take();
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                    {"contentChanges",
                     json::array({{{"range", {{"start", position(5, 0)}, {"end", position(5, 5)}}},
                                   {"text", "WRITE"}}})}});
    // One millisecond short of the pause nothing may be out yet; the wait(1) below reaches it
    // exactly.
    session.wait(Server::kSettleMs - 1);
    json diagnostics;
    EXPECT_FALSE(session.lastPublished(kUri, diagnostics));
    session.wait(1);
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    // Still five: with "write" corrected, the check gets further into the line and stumbles over
    // "char" instead.
    EXPECT_EQ(diagnostics.size(), 5u);
    EXPECT_EQ(diagnostics[4]["message"],
              "\"char\" does not fit here: keywords are upper case (CHAR)");
}

TEST(Diagnostics, BringTheNoteOnTheFitOnceTheTypingHasPaused) {
    LspSession session;
    session.start(kOnStarsDay);
    // REPEAT-UNTIL is not allowed on the day; DO-UNTIL, which does the same, is.
    session.open(kUri, "REPEAT ADD 1 TO CELL 1 UNTIL CELL 1 > 2\n");
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    EXPECT_EQ(diagnostics.size(), 1u);
    session.take();
    // The note has its own pause, counted here from the opening. When it comes, the whole list is
    // published again with the note at its end, since a publication replaces the one before it.
    session.wait(Server::kNoteSettleMs);
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[1]["message"],
              "glommerax-fit /nowhere/stars.glx --for 2020-04-05 rewrites the program so that it "
              "loads on that day (0 names renamed, 1 form rewritten)");
    EXPECT_EQ(diagnostics[1]["severity"], 3);
}

// Local time is UTC while it lives.
class UtcZone {
public:
    UtcZone() {
        const char* zone = std::getenv("TZ");
        // Copied before setenv, which may invalidate the pointer that getenv returned. The comma
        // puts both assignments under the one if.
        if (zone != nullptr) saved = zone, hadZone = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        // A variable that was unset is removed again, not set to an empty string, which hadZone
        // tells apart.
        if (hadZone) {
            setenv("TZ", saved.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps the zone it has read, so a changed TZ is sure to count only after
        // tzset.
        tzset();
    }

private:
    std::string saved;
    bool hadZone = false;
};

// Searches all messages for a part of the text, so a test need not know which instruction the day
// forbids or where its diagnostic stands in the list.
bool mentions(const json& diagnostics, const std::string& text) {
    for (const json& d : diagnostics) {
        if (d["message"].get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Diagnostics, AreMadeAgainAtLocalMidnight) {
    // Declared before the session, so that it is destroyed after it and the zone holds for the
    // session's whole life.
    UtcZone utc;
    // 2024-08-01 23:59:59 UTC: each day forbids one of GOTO and GOSUB.
    LspSession session(int64_t{1722556799} * 1000);
    // Without a date in the options, the day comes from the clock and can change while the
    // document is open.
    session.start(json::object());
    session.open(kUri, "GOTO 1\nGOSUB 1\n");
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    EXPECT_TRUE(mentions(diagnostics, "not allowed on 2024-08-01"));
    session.take();
    // 999 ms after 23:59:59 it is still the first of August; the next millisecond is midnight. No
    // message from the client sets off the new check, only the due work that wait runs.
    session.wait(999);
    EXPECT_FALSE(session.lastPublished(kUri, diagnostics));
    session.wait(1);
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    EXPECT_TRUE(mentions(diagnostics, "not allowed on 2024-08-02"));
}

TEST(Diagnostics, FollowTheDateTheClientSets) {
    LspSession session;
    session.start(kOnStarsDay);
    session.open(kUri, "GOTO 1\nGOSUB 1\n");
    session.take();
    session.notify("workspace/didChangeConfiguration",
                   {{"settings", {{"glommerax", {{"date", "2024-08-02"}}}}}});
    // The clock stands still: the new date must take effect without a pause, unlike an edit.
    session.wait(0);
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    EXPECT_TRUE(mentions(diagnostics, "not allowed on 2024-08-02"));
}

TEST(Diagnostics, AskAClientThatKeepsSettingsForThem) {
    LspSession session;
    session.start(kOnStarsDay, {{"workspace", {{"configuration", true}}}});
    json asked;
    // The server's question was sent during start and waits among the other messages. If it is
    // missing, asked stays null and the assertion below ends the test.
    for (const json& message : session.take()) {
        if (message.value("method", "") == "workspace/configuration") asked = message;
    }
    ASSERT_TRUE(asked.is_object());
    EXPECT_EQ(asked["params"]["items"][0]["section"], "glommerax");
    // Opened before the settings are answered, so this first check still uses the date from the
    // options. The answer must bring a second one.
    session.open(kUri, "GOTO 1\nGOSUB 1\n");
    // A response, not a request: it repeats the id the server chose, and its result is an array
    // with one entry for each item asked for.
    session.receive(json({{"jsonrpc", "2.0"},
                          {"id", asked["id"]},
                          {"result", json::array({{{"date", "2024-08-02"}}})}})
                        .dump());
    session.wait(0);
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    EXPECT_TRUE(mentions(diagnostics, "not allowed on 2024-08-02"));
}

TEST(Diagnostics, OfAnIncludedFileStandAtItsIncludeLine) {
    TemporaryFolder folder;
    folder.write("lib.glx", "STOP\nwrite char 10\n");
    LspSession session;
    session.start({{"date", "2020-04-05"}, {"includeFolder", folder.path()}});
    session.open(kUri, "STOP\n##<lib\\.glx.\nSTOP\n");
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    ASSERT_EQ(diagnostics.size(), 1u);
    // The doubled backslash is a single character in the document, so the include line is 12
    // characters long and the range covers it whole.
    EXPECT_EQ(shown(diagnostics[0]["range"]), "1:0-1:12");
    EXPECT_EQ(diagnostics[0]["message"],
              "in the included lib.glx:2:1: no instruction begins with \"write\": keywords are "
              "upper case (WRITE)");
    const json& related = diagnostics[0]["relatedInformation"][0]["location"];
    EXPECT_EQ(related["uri"], uri::ofPath(folder.file("lib.glx")));
    // Counted from zero, while the "2:1" in the message counts line and column from one: both mean
    // the second line of lib.glx.
    EXPECT_EQ(related["range"]["start"]["line"], 1);
}

struct BadMessageCase {
    const char* name;
    std::string body;
    int code;
};

void PrintTo(const BadMessageCase& c, std::ostream* out) { *out << c.name; }

class BadMessage : public ::testing::TestWithParam<BadMessageCase> {};

// Each answered with its error, and the server goes on.
TEST_P(BadMessage, IsAnsweredWithItsError) {
    const BadMessageCase& c = GetParam();
    LspSession session;
    session.start(kOnStarsDay);
    session.open(kUri, kStars);
    session.take();
    // Sent as raw text, because request could only build well-formed messages.
    session.receive(c.body);
    std::vector<json> answers = session.take();
    // Since the take above emptied the session, this counts what the bad body alone caused: one
    // answer and nothing else.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["error"]["code"], c.code);
    // A result here shows that the document is still open after the error.
    json after =
        session.request("textDocument/documentSymbol", {{"textDocument", documentId(kUri)}});
    EXPECT_TRUE(after.contains("result"));
}

// Ends right after "params":, so each case appends the value of params and the brace that closes
// the message.
const std::string kHover = R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":)";

// The codes go by how far a message gets: -32700 if it does not parse, -32600 if it is no
// acceptable request, -32601 if the method is unknown, -32602 if the parameters do not fit. Binary
// states its length of 4 because it begins with a zero byte, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMessage,
    ::testing::Values(
        BadMessageCase{"NoJson", "{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\":", -32700},
        BadMessageCase{"Binary", std::string("\x00\xff\xfe{", 4), -32700},
        BadMessageCase{"ABatch", "[]", -32600}, BadMessageCase{"NoObject", "42", -32600},
        BadMessageCase{"IdAnObject", R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})", -32600},
        BadMessageCase{"WrongVersion", R"({"jsonrpc":"1.0","id":1,"method":"shutdown"})", -32600},
        BadMessageCase{"MethodANumber", R"({"jsonrpc":"2.0","id":1,"method":5})", -32600},
        BadMessageCase{"UnknownMethod", R"({"jsonrpc":"2.0","id":1,"method":"no/such"})", -32601},
        BadMessageCase{"InitializeAgain", R"({"jsonrpc":"2.0","id":1,"method":"initialize"})",
                       -32600},
        BadMessageCase{
            "NeverOpened",
            kHover + R"({"textDocument":{"uri":"file:///x"},"position":{"line":0,"character":0}}})",
            -32602},
        BadMessageCase{"NoDocument", kHover + R"({"position":{"line":0,"character":0}}})", -32602},
        BadMessageCase{"NoPosition",
                       kHover + R"({"textDocument":{"uri":"file:///nowhere/stars.glx"}}})", -32602},
        BadMessageCase{
            "PositionOfStrings",
            kHover +
                R"({"textDocument":{"uri":"file:///nowhere/stars.glx"},"position":{"line":"0","character":0}}})",
            -32602},
        BadMessageCase{"ParamsAString", kHover + R"("x"})", -32602}));

TEST(Lifecycle, RequestsBeforeInitializeAreRefused) {
    LspSession session;
    // The session is deliberately not started; the refusal still comes as a response with the
    // request's id.
    json answer =
        session.request("textDocument/documentSymbol", {{"textDocument", documentId(kUri)}});
    EXPECT_EQ(answer["error"]["code"], -32002);
}

TEST(Lifecycle, ExitAfterShutdownIsACleanEnd) {
    LspSession session;
    session.start(kOnStarsDay);
    EXPECT_TRUE(session.request("shutdown", nullptr)["result"].is_null());
    // Between shutdown and exit the server still answers, but with an error, even to a request
    // that was valid before.
    EXPECT_EQ(session.request("textDocument/documentSymbol",
                              {{"textDocument", documentId(kUri)}})["error"]["code"],
              -32600);
    session.notify("exit", nullptr);
    EXPECT_TRUE(session.server.exited());
    EXPECT_EQ(session.server.exitStatus(), 0);
}

TEST(Lifecycle, ExitWithoutShutdownIsNot) {
    LspSession session;
    session.start(kOnStarsDay);
    session.notify("exit", nullptr);
    EXPECT_TRUE(session.server.exited());
    EXPECT_EQ(session.server.exitStatus(), 1);
}

TEST(Robustness, ALargeOrBinaryDocumentIsCheckedAll) {
    LspSession session;
    session.start(kOnStarsDay);
    std::string large;
    int64_t lines = 0;
    // Each line has 9994 bytes, so it takes 1050 of them to reach 10 MiB. Counted from zero, 1050
    // is then also the number of the bad line appended below.
    for (; large.size() < (size_t{10} << 20); ++lines)
        large += "// " + std::string(9990, 'x') + "\n";
    large += "write char 10\n";
    session.open(kUri, large);
    json diagnostics;
    ASSERT_TRUE(session.lastPublished(kUri, diagnostics));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], lines);
    std::string binary;
    for (int byte = 1; byte < 128; ++byte) binary += static_cast<char>(byte);
    binary += "\xc3\xbf\xf0\x9f\x98\x80";
    // The zero byte is built by count, since a literal would end at it.
    binary += std::string(1, '\0') + "STOP\n";
    session.open(kUri, binary);
    EXPECT_TRUE(session.lastPublished(kUri, diagnostics));
    json hover = session.request(
        "textDocument/hover", {{"textDocument", documentId(kUri)}, {"position", position(0, 60)}});
    EXPECT_TRUE(hover.contains("result"));
}

}  // namespace

/*
 * Drives the language server through a session as an editor would: a test opens a document on a
 * chosen day, sends requests at positions in it and compares the JSON answers. The fixture's
 * openOn has to come first, since it starts the session and keeps the text that later steps edit.
 * Where an answer holds edits, they are applied to that text, and the outcome is compared with the
 * wanted line or run through the check. Expectations depend on the date, because each day allows
 * other forms and names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "check/checker.h"
#include "day/day_rules.h"
#include "driver/process.h"
#include "lang/instruction_type.h"
#include "lsp/lsp_session.h"
#include "lsp/text_document.h"
#include "lsp/uri.h"
#include "lsp/written_forms.h"
#include "state/interpreter.h"
#include "support/temporary_folder.h"

namespace {

// The file need not exist, since the session hands the server the text when it opens the document.
const char kUri[] = "file:///nowhere/prog.glx";

// Lines and characters count from 0 here, while the lines named in hover texts count from 1.
json at(int64_t line, int64_t character) {
    return {{"textDocument", documentId(kUri)}, {"position", position(line, character)}};
}

// A session on a day with a document open.
class Features : public ::testing::Test {
protected:
    // The client declares snippets, code action literals and disabled actions; the tests of the
    // placeholders in a completion and of a refused fit's reason rest on these. An include folder
    // is sent only when one is given.
    void openOn(const char* date, const std::string& text, const std::string& includeFolder = "") {
        json options = {{"date", date}};
        if (!includeFolder.empty()) options["includeFolder"] = includeFolder;
        session.start(
            options,
            {{"textDocument",
              {{"completion", {{"completionItem", {{"snippetSupport", true}}}}},
               {"codeAction",
                {{"codeActionLiteralSupport", json::object()}, {"disabledSupport", true}}}}}});
        session.open(kUri, text);
        document = text;
    }
    // Without a hover object in the answer this gives an empty text, so the caller's comparison
    // fails instead of the access to the contents.
    std::string hoverText(int64_t line, int64_t character) {
        json answer = session.request("textDocument/hover", at(line, character));
        const json& result = answer["result"];
        return result.is_object() ? result["contents"]["value"].get<std::string>() : "";
    }
    // The range runs between the starts of the two lines, so actions(0, 0) asks at a single point.
    // The context carries no diagnostics, so the fixes cannot be taken from the request.
    json actions(int64_t first, int64_t last) {
        return session.request(
            "textDocument/codeAction",
            {{"textDocument", documentId(kUri)},
             {"range", {{"start", position(first, 0)}, {"end", position(last, 0)}}},
             {"context", {{"diagnostics", json::array()}}}})["result"];
    }

    LspSession session;
    // The text as opened; the server's edits are applied to copies of it.
    std::string document;
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Features, HoverTellsWhetherTheDayAllowsAKeywordsType) {
    openOn("2020-04-05", "WHILE CELL 1 > 0 DO GOSUB 20\nIF 1 THEN STOP ELSE STOP\nLINE 20: STOP\n");
    std::string gosub = hoverText(0, 21);
    EXPECT_TRUE(has(gosub, "**GOSUB** is not allowed on 2020-04-05")) << gosub;
    EXPECT_TRUE(has(gosub, "the day allows GOTO instead")) << gosub;
    EXPECT_TRUE(has(hoverText(0, 1), "**WHILE-DO** is allowed on 2020-04-05"));
    // ELSE belongs to the IF around it, which this day does not allow.
    std::string otherwise = hoverText(1, 17);
    EXPECT_TRUE(has(otherwise, "**IF-THEN-ELSE** is not allowed on 2020-04-05")) << otherwise;
}

// The call is longer once expanded: what follows it stands further on in
// the line as read than in the line as written.
TEST_F(Features, HoverFindsAKeywordAfterAMacroCall) {
    openOn("2020-04-05", "##:C CELL 1\nIF C() > 0 THEN GOSUB 20\nLINE 20: STOP\n");
    // C() takes three characters and CELL 1 six, so GOSUB, written at character 16, stands at 19
    // in the line as read.
    std::string gosub = hoverText(1, 17);
    EXPECT_TRUE(has(gosub, "**GOSUB** is not allowed on 2020-04-05")) << gosub;
    EXPECT_TRUE(has(hoverText(1, 23), "GOSUB 20 runs the subroutine from line 3"));
}

TEST_F(Features, HoverShowsTheFittedLineOfAFormTheDayForbids) {
    openOn("2027-01-10", "IF CELL 1 < 10 THEN WRITE CHAR 32\n");
    std::string text = hoverText(0, 0);
    EXPECT_TRUE(has(text, "**IF-THEN** is not allowed on 2027-01-10")) << text;
    // UNLESS 0 gives the line another form than the refused IF-THEN. The blank before the closing
    // backquote is part of the text compared.
    EXPECT_TRUE(has(text, "`IF CELL 1 < 10 THEN WRITE CHAR 32 UNLESS 0 `")) << text;
}

// The two names differ only in letter case, so the opposite verdicts show that each is judged as
// it is spelled.
TEST_F(Features, HoverOnANameTellsTheRules) {
    openOn("2027-01-10", "DECLARE CELL 1 AS ROW\nDECLARE CELL 2 AS row\n");
    EXPECT_TRUE(has(hoverText(0, 19), "The name `ROW` passes the rules of 2027-01-10"));
    std::string broken = hoverText(1, 19);
    EXPECT_TRUE(has(broken, "the name \"row\" breaks the rules of 2027-01-10")) << broken;
}

TEST_F(Features, HoverOnAJumpTargetShowsWhatRunsNext) {
    openOn("2020-04-05", "GOTO 100\nSTOP\nLINE 100: WRITE CHAR 42\nGOTO 7\n");
    EXPECT_EQ(hoverText(0, 6),
              "GOTO 100 goes on at line 3, which runs next: `LINE 100: WRITE CHAR 42`");
    EXPECT_TRUE(has(hoverText(3, 5), "No instruction outside a body has line 7."));
}

TEST_F(Features, HoverOnAMacroCallShowsItsExpansion) {
    openOn("2024-01-01", "##:TWICE ADD #0 TO #0\nTWICE(CELL 1)\n");
    std::string text = hoverText(1, 2);
    EXPECT_TRUE(has(text, "Macro `TWICE`, defined on line 1 as `ADD #0 TO #0`")) << text;
    EXPECT_TRUE(has(text, "the line reads `ADD CELL 1 TO CELL 1`")) << text;
}

TEST_F(Features, CompletionAtALinesStartOffersOnlyTheDaysForms) {
    openOn("2020-04-05", "STOP\n\n");
    json items = session.request("textDocument/completion", at(1, 0))["result"];
    ASSERT_TRUE(items.is_array());
    // The expected number comes from the day's rules and not from the server. startUp sets the
    // shared interpreter to the session's date, so it has to run before the rules are copied.
    startUp([] {
        CalendarDate date;
        parseIsoDate("2020-04-05", date);
        return date;
    }());
    DayRules rules = interpreter.rules;
    size_t allowedForms = 0;
    for (const WrittenForm& form : writtenForms()) allowedForms += rules.allows(form.type) ? 1 : 0;
    EXPECT_EQ(items.size(), allowedForms);
    std::vector<std::string> labels;
    for (const json& item : items) labels.push_back(item["label"]);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "GOTO line"), labels.end());
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "GOSUB line"), labels.end());
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "IF c THEN s ELSE t"), labels.end());
    for (const json& item : items) {
        if (item["label"] == "WHILE c DO s") {
            // The placeholder ${1:c} is the first place to fill in, with c as its preset text;
            // format 2 is the protocol's number for such a snippet.
            EXPECT_EQ(item["insertText"], "WHILE ${1:c} DO ${2:s}");
            EXPECT_EQ(item["insertTextFormat"], 2);
        }
    }
}

TEST_F(Features, CompletionOffersNamesMacrosAndLabelsWhereTheyFit) {
    openOn("2020-04-05",
           "##:TOTAL CELL 1\nDECLARE CELL 2 AS count\nLINE 50: STOP\nADD 1 TO \nGOTO \n");
    json items = session.request("textDocument/completion", at(3, 9))["result"];
    std::vector<std::string> labels;
    for (const json& item : items) labels.push_back(item["label"]);
    for (const char* wanted : {"count", "TOTAL()", "CELL", "THEN"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), wanted), labels.end()) << wanted;
    }
    // THEN is offered but ELSE is not, as this day does not allow IF-THEN-ELSE.
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "ELSE"), labels.end());
    // After GOTO only a label fits, so the document's single label is the whole answer.
    json targets = session.request("textDocument/completion", at(4, 5))["result"];
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]["label"], "50");
}

struct FixCase {
    const char* name;
    std::string line;
    std::string fixed;
};

// GoogleTest finds this overload by the argument's type and shows the case's name instead of its
// bytes.
void PrintTo(const FixCase& c, std::ostream* out) { *out << c.name; }

// Features already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class QuickFix : public Features, public ::testing::WithParamInterface<FixCase> {};

// The fix the check's hint names, and the line once it is made.
TEST_P(QuickFix, MendsTheLine) {
    const FixCase& c = GetParam();
    openOn("2020-04-05", c.line + "\n");
    json found = actions(0, 0);
    json edit;
    // Actions that are not preferred or have no edit are passed over. If none is left, edit stays
    // null and the assertion below ends the test before it is indexed.
    for (const json& action : found) {
        if (action.contains("edit") && action.value("isPreferred", false)) {
            edit = action["edit"]["changes"][kUri];
        }
    }
    ASSERT_TRUE(edit.is_array()) << found.dump();
    ASSERT_EQ(edit.size(), 1u);
    const json& range = edit[0]["range"];
    // Comparing the mended line rather than the edit leaves the server free to choose how wide a
    // range it replaces.
    TextDocument text(document);
    text.replace(
        {range["start"]["line"].get<int64_t>(), range["start"]["character"].get<int64_t>()},
        {range["end"]["line"].get<int64_t>(), range["end"]["character"].get<int64_t>()},
        edit[0]["newText"].get<std::string>());
    EXPECT_EQ(text.text(), c.fixed + "\n");
}

// One fix mends one problem: "write char 10" keeps its lower-case char. A negative number becomes
// its 32-bit unsigned value, so -5 turns into 4294967296 - 5 = 4294967291.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickFix,
    ::testing::Values(
        FixCase{"UpperCase", "write char 10", "WRITE char 10"},
        FixCase{"Misspelt", "COPY 1 TO CELL 1 ELS", "COPY 1 TO CELL 1 ELSE"},
        FixCase{"DoubleEquals", "IF CELL 1 == 0 THEN STOP", "IF CELL 1 = 0 THEN STOP"},
        FixCase{"DoubleEqualsWithoutBlanks", "IF CELL 1 ==0 THEN STOP", "IF CELL 1 = 0 THEN STOP"},
        FixCase{"Negative", "COPY -5 TO CELL 1", "COPY 4294967291 TO CELL 1"},
        FixCase{"Positive", "COPY +5 TO CELL 1", "COPY 5 TO CELL 1"}));

TEST_F(Features, TheFitActionMakesTheProgramLoadOnTheDay) {
    // More than one kind of change is needed: on this day both the IF-THEN form and the lower-case
    // name row are refused.
    std::string loops =
        "DECLARE CELL 1 AS row\nIF row < 10 THEN WRITE CHAR 32\n"
        "WHILE row < 3 DO ADD 1 TO row\n";
    openOn("2027-01-10", loops);
    json found = actions(0, 0);
    json fit;
    for (const json& action : found) {
        if (action["title"].get<std::string>().rfind("Fit this program to 2027-01-10", 0) == 0)
            fit = action;
    }
    ASSERT_TRUE(fit.is_object()) << found.dump();
    std::string fitted = document;
    {
        json edits = fit["edit"]["changes"][kUri];
        // The edits' positions all refer to the document before any change. Working from the last
        // line upwards keeps them valid, since a replacement that adds lines moves only what
        // stands below it.
        std::sort(edits.begin(), edits.end(), [](const json& a, const json& b) {
            return a["range"]["start"]["line"].get<int64_t>() >
                   b["range"]["start"]["line"].get<int64_t>();
        });
        TextDocument text(fitted);
        for (const json& edit : edits) {
            const json& range = edit["range"];
            text.replace(
                {range["start"]["line"].get<int64_t>(), range["start"]["character"].get<int64_t>()},
                {range["end"]["line"].get<int64_t>(), range["end"]["character"].get<int64_t>()},
                edit["newText"].get<std::string>());
        }
        fitted = text.text();
    }
    // checkProgram reads a program from a path, so the fitted text has to be written out first.
    TemporaryFolder folder;
    folder.write("fitted.glx", fitted);
    CalendarDate date;
    parseIsoDate("2027-01-10", date);
    EXPECT_FALSE(hasErrors(checkProgram(folder.file("fitted.glx").c_str(), date))) << fitted;
}

TEST_F(Features, TheFitsRefusalIsTheReasonItsActionIsOff) {
    openOn("2020-04-05", "GOSUB 1\n");
    // The refused fit is still listed, as the client accepts disabled actions, and it is the only
    // action.
    json found = actions(0, 0);
    ASSERT_EQ(found.size(), 1u) << found.dump();
    EXPECT_EQ(found[0]["title"], "Fit this program to 2020-04-05");
    EXPECT_TRUE(has(found[0]["disabled"]["reason"], "GOSUB is not allowed on 2020-04-05"));
}

TEST_F(Features, DefinitionGoesToTheTargetLineAndTheMacro) {
    openOn("2020-04-05", "##:TWICE ADD #0 TO #0\nGOTO 30\nTWICE(CELL 1)\nLINE 30: STOP\n");
    json target = session.request("textDocument/definition", at(1, 6))["result"];
    EXPECT_EQ(target["uri"], kUri);
    EXPECT_EQ(target["range"]["start"], position(3, 0));
    json macro = session.request("textDocument/definition", at(2, 1))["result"];
    // The range covers just the macro's name: the five letters after ##:, from character 3 up to
    // but not including 8.
    EXPECT_EQ(macro["range"]["start"], position(0, 3));
    EXPECT_EQ(macro["range"]["end"], position(0, 8));
}

// The lines after an include are found through the file and line each
// preprocessed line was made from, in the document or in the included file.
TEST_F(Features, HoverAndDefinitionFindTheirLinesAfterAnInclude) {
    TemporaryFolder folder;
    // Two lines take the place of the one include line, so the lines after it stand further down
    // in the preprocessed program than in the document.
    folder.write("lib", "STOP\nLINE 70: WRITE CHAR 33\n");
    openOn("2020-04-05", "STOP\n##<lib\nLINE 30: WRITE CHAR 42\nGOTO 30\nGOTO 70\nDECLARE 1 AS n\n",
           folder.path());
    EXPECT_EQ(hoverText(3, 6),
              "GOTO 30 goes on at line 3, which runs next: `LINE 30: WRITE CHAR 42`");
    json target = session.request("textDocument/definition", at(3, 6))["result"];
    EXPECT_EQ(target["uri"], kUri);
    EXPECT_EQ(target["range"]["start"], position(2, 0));
    std::string library = folder.file("lib");
    EXPECT_EQ(hoverText(4, 6), "GOTO 70 goes on at line 2 of `" + library +
                                   "`, which runs next: `LINE 70: WRITE CHAR 33`");
    json included = session.request("textDocument/definition", at(4, 6))["result"];
    EXPECT_EQ(included["uri"], uri::ofPath(library));
    EXPECT_EQ(included["range"]["start"], position(1, 0));
    EXPECT_TRUE(has(hoverText(5, 1), "**DECLARATION** is allowed on 2020-04-05"));
    json symbols = session.request("textDocument/documentSymbol",
                                   {{"textDocument", documentId(kUri)}})["result"];
    ASSERT_EQ(symbols.size(), 2u) << symbols.dump();
    EXPECT_EQ(symbols[0]["name"], "LINE 30");
    EXPECT_EQ(symbols[0]["selectionRange"]["start"], position(2, 0));
    EXPECT_EQ(symbols[1]["name"], "n");
    EXPECT_EQ(symbols[1]["selectionRange"]["start"], position(5, 13));
}

TEST_F(Features, SymbolsAreLabelsNamesAndMacros) {
    openOn("2020-04-05",
           "##:TOTAL CELL 1\nDECLARE CELL 2 AS count\nLINE 50: STOP\nDECLARE 1 AS COUNT\n");
    json symbols = session.request("textDocument/documentSymbol",
                                   {{"textDocument", documentId(kUri)}})["result"];
    std::vector<std::string> names;
    for (const json& symbol : symbols) {
        names.push_back(symbol["name"].get<std::string>() + "/" +
                        std::to_string(symbol["kind"].get<int>()));
    }
    // The numbers are the protocol's symbol kinds: 13 a variable, 14 a constant, 12 a function.
    // COUNT is the same name as count, so its declaration adds no second entry, and the macro
    // comes last although it is defined first.
    EXPECT_EQ(names, (std::vector<std::string>{"count/13", "LINE 50/14", "TOTAL/12"}));
}

}  // namespace

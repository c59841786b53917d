/*
 * Tests macro expansion at two levels: whole programs are preprocessed and their output, console
 * text and success compared, while matchCall and emitArgument are called directly on small
 * buffers. A definition line leaves an empty line behind, which is why the expected outputs start
 * with line feeds. A line in which a call was expanded is gone through again, so an expected text
 * often depends on which pass meets a character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/node_list.h"
#include "core/text_node.h"
#include "prep/macro.h"
#include "prep/prep_run.h"
#include "support/repeated_text.h"

namespace {

// `depth` calls of F, each the argument of the one around it.
std::string nestedCalls(size_t depth) { return repeated("F(", depth) + "x" + repeated(")", depth); }

// The body of the macro follows this text directly and no line feed ends the message, so two
// failures stand back to back in the expected console.
const char* kMissing = "*** ERROR, not enough arguments for macro ";

class MacroExample : public ::testing::TestWithParam<PrepCase> {};

TEST_P(MacroExample, LeavesTheExpansionInTheLine) { expectPreprocessed(GetParam()); }

// In a body, ##, copies the one character after it, so ##,#"#0 with 5 writes #, then a plain
// quote, then 5. Unescaped, #" sets a quote mode that waits over other text for the next reference
// and is then used up: #"x#0#0 with 1 gives x"1"1. Text under a false condition still defines
// macros, so DefinedInSkippedText can expand F once the condition has ended.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroExample,
    ::testing::Values(
        PrepCase{"Square", "##:SQ (#0)*(#0)\nSQ(x+1)\n", "\n(x+1)*(x+1)\n"},
        PrepCase{"Swap", "##:SWAP #1,#0\nSWAP(a,b)\n", "\nb,a\n"},
        PrepCase{"DoubleQuoted", "##:Q #\"#0\nQ(hi there)\n", "\n\"hi there\"\n"},
        PrepCase{"RangeOfAll", "##:ALL [#0..n]\nALL(a, b,c)\n", "\n[a, b,c]\n"},
        PrepCase{"RangeQuotesEachArgument", "##:REST #'#1..n\nREST(x,y,z)\n", "\n'y','z'\n"},
        PrepCase{"EscapeWritesAReference", "##:LIT ##,#0\nLIT(5)\n", "\n#0\n"},
        PrepCase{"EscapeCopiesOneCharacterAndSetsNoQuote", "##:HQ ##,#\"#0\nHQ(5)\n", "\n#\"5\n"},
        PrepCase{"QuoteModeServesOneReference", "##:QX #\"x#0#0\nQX(1)\n", "\nx\"1\"1\n"},
        PrepCase{"EmptyArgument", "##:E (#0)\nE()\n", "\n()\n"},
        PrepCase{"NoWordBoundary", "##:AB <#0>\nXAB(1)\n", "\nX<1>\n"},
        PrepCase{"UnreferencedNestedArgument", "##:F [#0]\nF(a,(b,c))\n", "\n[a]\n"},
        PrepCase{"BlankBeforeParenthesisIsNoCall", "##:AB <#0>\nAB (1)\n", "\nAB (1)\n"},
        PrepCase{"CaseCounts", "##:AB <#0>\nab(1)\n", "\nab(1)\n"},
        PrepCase{"ArgumentsKeepTheirBlanks", "##:F [#0]\nF( a )\n", "\n[ a ]\n"},
        PrepCase{"QuotesDoNotProtectCommas", "##:F [#0|#1]\nF(\"a,b\")\n", "\n[\"a|b\"]\n"},
        PrepCase{"UnclosedListEndsTheLine", "##:F [#0|#1]\nF(a,b\n", "\n[a|b]\n"},
        PrepCase{"ManyDigitReference", "##:F #12\nF(0,1,2,3,4,5,6,7,8,9,10,11,twelve)\n",
                 "\ntwelve\n"},
        PrepCase{"EmptyNameIsCalledByEveryParenthesis", "##: X\nk(1)(2)\n", "\nkXX\n"},
        PrepCase{"FirstDefinitionWins", "##:F one\n##:F two\nF()\n", "\n\none\n"},
        PrepCase{"EarlierDefinitionThatDoesNotMatchGivesWay", "##:A a\n##:AB b\nAB()A()\n",
                 "\n\nba\n"},
        PrepCase{"EmptyBody", "##:F \nF(1)\n", "\n\n"},
        PrepCase{"BodyKeepsItsBlanks", "##:F  a  b \n[F()]\n", "\n[ a  b ]\n"},
        PrepCase{"TabBelongsToTheName", "##:F\tG x\nF(1)F\tG(1)\n", "\nF(1)x\n"},
        PrepCase{"RangeNeedsLowerCaseN", "##:N #0..N\nN(a,b)\n", "\na..N\n"},
        PrepCase{"QuoteModeAtBodyEndHasNoEffect", "##:P #\"#0#'\nP(1)\n", "\n\"1\"\n"},
        PrepCase{"EscapeKeepsTheQuoteMode", "##:Z #'##,#5#0\nZ(a)\n", "\n#5'a'\n"},
        PrepCase{"EscapeAtBodyEnd", "##:T x##,#\nT()\n", "\nx#\n"},
        PrepCase{"EscapedDirectiveActsInTheNextPass", "##:H ##,##_\nH()\n", "\n-3\n"},
        PrepCase{"DefinedInSkippedText", "##~.~(~.~)\n##:F y\nF()\n##.\nF()\n", "\n\n\n\ny\n"}),
    PrepCaseName());

class MissingArgument : public ::testing::TestWithParam<PrepCase> {};

TEST_P(MissingArgument, PrintsTheBodyAndGoesOnAfterTheCall) { expectPreprocessed(GetParam()); }

// M(x) supplies only argument 0, so #1 finds nothing, and the call is dropped together with what
// its body had already written, such as the a of a#1b. The character after the call is then copied
// without starting a call or directive, though a brace is still counted. In M(x)M(x) the second
// call therefore stays as text and one message appears. A failed call asks for no further pass, or
// G() would be expanded in xM(x)G().
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingArgument,
    ::testing::Values(PrepCase{"NamesTheBodyNotTheName", "##:M #1\nM(x)y\n", "\ny\n",
                               std::string(kMissing) + "#1"},
                      PrepCase{"NextCharacterIsNotAnotherCall", "##:M #1\nM(x)M(x)\n", "\nM(x)\n",
                               std::string(kMissing) + "#1"},
                      PrepCase{"NextCharacterIsNotADirective", "##:M #1\nM(x)##_\n", "\n##_\n",
                               std::string(kMissing) + "#1"},
                      PrepCase{"NextBraceIsCounted", "##:M #1\nM(x){##{\n", "\n{1\n",
                               std::string(kMissing) + "#1"},
                      PrepCase{"CallEndingTheLine", "##:M a#1b\nM(x)\nM(x\n", "\n\n\n",
                               std::string(kMissing) + "a#1b" + kMissing + "a#1b"},
                      PrepCase{"HugeReference", "##:M #99999999999\nM(x)\n", "\n\n",
                               std::string(kMissing) + "#99999999999"},
                      PrepCase{"AFailedCallIsNoExpansion", "##:M #1\n##:G ##_\nxM(x)G()\n",
                               "\n\nxG()\n", std::string(kMissing) + "#1"}),
    PrepCaseName());

class Rescan : public ::testing::TestWithParam<PrepCase> {};

TEST_P(Rescan, ProcessesTheExpandedLineAgain) { expectPreprocessed(GetParam()); }

// A pass expands the outer call and copies its arguments as written, so 1000 nested calls of F
// need 1000 expanding passes and 1001 exceed the limit. The brace count runs on from pass to pass:
// in {F(G()) the brace is counted in the pass that expands F, in the one that expands G and in the
// last, which finds no call, so the next ##{ writes 3. A line that fails is not written.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rescan,
    ::testing::Values(
        PrepCase{"CallInsideAnArgument", "##:F [#0]\n##:G <#0>\nF(G(1))\n", "\n\n[<1>]\n"},
        PrepCase{"CallWrittenByABody", "##:F G(#0)\n##:G <#0>\nF(1)\n", "\n\n<1>\n"},
        PrepCase{"DirectiveWrittenByABody", "##:D ##_\nD()\n", "\n-3\n"},
        PrepCase{"DefinitionWrittenByABody", "##:DEF ##:#0 body\nDEF(K)\nK()\n", "\n\nbody\n"},
        PrepCase{"ConditionWrittenByABodyDropsTheRest",
                 "##:S ##~(~.~).~(~.~)\nS()x\nhidden\n##.\nshown\n", "\n\n\n\nshown\n"},
        PrepCase{"FalseConditionAfterACallDropsTheWholeLine",
                 "##:F a\nF(1)##~X.~X\nb\n##.\nc\n",
                 "\n\n\n\nc\n",
                 "",
                 true,
                 {{"X", "1"}}},
        PrepCase{"DirectivesOfTheFirstPassAreNotRepeated", "##:F x\n##{F()\n", "\n0x\n"},
        PrepCase{"BraceCountedByBothPasses", "##:F x\n{F()\n##{\n", "\n{x\n2\n"},
        PrepCase{"BraceCountedByThreePasses", "##:F #0\n##:G y\n{F(G())\n##{\n", "\n\n{y\n3\n"},
        PrepCase{"BracesOfAnExpansionCountFromTheNextPass", "##:B {}\nB()##{\n##{##}\n",
                 "\n{}0\n11\n"},
        PrepCase{"ThousandPassesAreAllowed", "##:F #0\n" + nestedCalls(1000) + "\n", "\nx\n"},
        PrepCase{"MoreThanAThousandPassesFail", "##:F #0\n" + nestedCalls(1001) + "\n", "\n",
                 "*** ERROR, line 2 still expands after 1000 passes.", false},
        PrepCase{"CallOfItselfFails", "##:L L()\nok\nL()\n", "\nok\n",
                 "*** ERROR, line 3 still expands after 1000 passes.", false}),
    PrepCaseName());

class ExpansionCapacity : public ::testing::TestWithParam<PrepCase> {};

TEST_P(ExpansionCapacity, FailsTheLineRatherThanWritePastIt) { expectPreprocessed(GetParam()); }

// A line holds at most 10239 characters before its line feed: 2 * 5119 + 1 fits exactly, 2 * 5120
// is one too many. In QuotesPastTheEnd, 5118 + 2 + 1 + 5118 already makes 10239. In
// RangePastTheEnd the line is full when the last argument of the second range, ab, is still to
// come.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpansionCapacity,
    ::testing::Values(
        PrepCase{"ExpansionThatExactlyFits", "##:D #0#0a\nD(" + std::string(5119, 'a') + ")\n",
                 "\n" + std::string(10239, 'a') + "\n"},
        PrepCase{"ExpansionPastTheEnd", "##:D #0#0\nD(" + std::string(5120, 'a') + ")\n", "\n",
                 "*** ERROR, line 2 grows too long.", false},
        // Only the closing quote finds no room.
        PrepCase{"QuotesPastTheEnd", "##:D #0xy#\"#0\nD(" + std::string(5118, 'a') + ")\n", "\n",
                 "*** ERROR, line 2 grows too long.", false},
        PrepCase{"RangePastTheEnd", "##:D #0..n,#0..n\nD(" + repeated("a,", 2559) + "ab)\n", "\n",
                 "*** ERROR, line 2 grows too long.", false},
        PrepCase{"CopyAfterAnExpansionPastTheEnd",
                 "##:D #0#0a\nD(" + std::string(5119, 'a') + ")b\n", "\n",
                 "*** ERROR, line 2 grows too long.", false}),
    PrepCaseName());

TEST(MacroExample, RandomNumberWrittenByABody) {
    PrepOutcome outcome = preprocess("##:R ##$\nR(0)\n");
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.console, "");
    // The value drawn is left open; only its form is checked, an empty line for the definition and
    // then a line of digits alone.
    EXPECT_TRUE(matchesWithNumbers(outcome.output, "\n#\n")) << outcome.output;
}

struct CallCase {
    const char* name;
    const char* macroName;
    const char* text;
    bool matches;
    std::vector<std::string> arguments;
    // Counted from the start of the text to just past the call; 0 without a match, since the read
    // pointer must then stay put.
    size_t consumed;
};

class MatchCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(MatchCall, SplitsTheArgumentsAndMovesPastTheCall) {
    const CallCase& c = GetParam();
    Macro macro(c.macroName, "");
    std::string line = c.text;
    char* read = line.data();
    NodeList arguments;
    // A match must replace what the list held before; if this node stayed, it would turn up among
    // the arguments compared below.
    arguments.append(new TextNode("left over"));
    EXPECT_EQ(macro.matchCall(read, arguments), c.matches);
    EXPECT_EQ(static_cast<size_t>(read - line.data()), c.consumed);
    EXPECT_EQ(line, c.text);
    if (!c.matches) return;
    std::vector<std::string> got;
    for (ListNode* node = arguments.head; node != nullptr; node = node->next) {
        got.push_back(static_cast<TextNode*>(node)->text());
    }
    EXPECT_EQ(got, c.arguments);
}

// In F(a,(b,c),d) the inner comma lies one parenthesis deeper and does not split, which gives
// three arguments and 12 characters consumed. F((a) closes only its inner parenthesis, so the
// argument runs to the end of the text, 5 characters in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchCall,
    ::testing::Values(
        CallCase{"OneEmptyArgument", "F", "F()", true, {""}, 3},
        CallCase{"BlanksKept", "F", "F( a )x", true, {" a "}, 6},
        CallCase{"QuotesMeanNothing", "F", "F(\"a,b\")", true, {"\"a", "b\""}, 8},
        CallCase{
            "NestedCommaBelongsToTheArgument", "F", "F(a,(b,c),d)", true, {"a", "(b,c)", "d"}, 12},
        CallCase{"UnclosedTakesTheRestOfTheLine", "F", "F(a,b", true, {"a", "b"}, 5},
        CallCase{"UnclosedNestedParenthesis", "F", "F((a)", true, {"(a)"}, 5},
        CallCase{"EndsAtTheFirstClosingParenthesis", "F", "F(a))", true, {"a"}, 4},
        CallCase{"EmptyName", "", "(x,y)", true, {"x", "y"}, 5},
        CallCase{"BlankBeforeParenthesis", "F", "F (1)", false, {}, 0},
        CallCase{"OtherCase", "F", "f(1)", false, {}, 0},
        CallCase{"NameWithoutList", "F", "F", false, {}, 0},
        CallCase{"LongerNameIsAnotherMacro", "F", "FG(1)", false, {}, 0},
        CallCase{"TextShorterThanTheName", "FGH", "FG", false, {}, 0}),
    PrepCaseName());

struct EmitCase {
    const char* name;
    QuoteMode mode;
    size_t room;
    const char* written;  // none: no room
};

class EmitArgument : public ::testing::TestWithParam<EmitCase> {};

TEST_P(EmitArgument, QuotesAsTheModeSaysWithinTheRoom) {
    const EmitCase& c = GetParam();
    char buffer[16] = {};
    TextNode argument("abc");
    char* after = emitArgument(buffer, buffer + c.room, argument, c.mode);
    if (c.written == nullptr) {
        EXPECT_EQ(after, nullptr);
        return;
    }
    ASSERT_NE(after, nullptr);
    // The text is taken up to the returned pointer, because no NUL is counted in the room: abc
    // fits into 3.
    EXPECT_EQ(std::string(buffer, after), c.written);
}

// The text takes 3 characters and a pair of quotes makes it 5. With a room of 4 the opening quote
// and the text would fit, but the answer is still none.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmitArgument,
    ::testing::Values(EmitCase{"None", QuoteMode::None, 3, "abc"},
                      EmitCase{"Double", QuoteMode::Double, 5, "\"abc\""},
                      EmitCase{"Single", QuoteMode::Single, 5, "'abc'"},
                      EmitCase{"NoRoomForTheText", QuoteMode::None, 2, nullptr},
                      EmitCase{"NoRoomForTheClosingQuote", QuoteMode::Single, 4, nullptr}),
    PrepCaseName());

}  // namespace

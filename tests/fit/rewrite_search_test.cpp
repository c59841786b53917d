// The rewriter's search against a brute force: conditional and loop forms
// nested up to four deep, drawn from a fixed seed, each written for tables
// of allowed forms drawn the same way. Where the rewriter finds no way, no
// combination of the equivalences reads back as the source either; where it
// finds one, that one reads back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "day/day_rules.h"
#include "fit/behaviour.h"
#include "fit/rewriter.h"
#include "interp/instruction.h"
#include "interp/instruction_walk.h"
#include "reading/program_reading.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/temporary_folder.h"

namespace {

class FormDrawer {
public:
    explicit FormDrawer(uint32_t seed) : draw(seed) {}

    // Each part drawn in the order it is written, whatever the compiler.
    std::string form(int depth) {
        if (depth == 0 || draw() % 8 == 0) return leaf();
        const char* const forms[] = {
            "IF c THEN s",
            "IF c THEN s ELSE s",
            "IF c THEN s UNLESS c",
            "IF c THEN s PROVIDED c",
            "WHILE c DO s",
            "WHILE c DO s UNLESS c",
            "WHILE c DO s PROVIDED c",
            "UNLESS c DO s",
            "UNTIL c DO s",
            "REPEAT s UNTIL c",
            "REPEAT s UNLESS c",
            "DO s WHILE c",
            "DO s UNTIL c",
            "DO s UNLESS c",
            "IF c THEN STOP ELSE s",
        };
        std::string pattern = forms[draw() % std::size(forms)];
        std::string text;
        size_t at = 0;
        // The keywords are in upper case: a lower-case c is a condition, an
        // s a body.
        for (size_t part; (part = pattern.find_first_of("cs", at)) != std::string::npos;) {
            text += pattern.substr(at, part - at);
            text += pattern[part] == 'c' ? condition() : form(depth - 1);
            at = part + 1;
        }
        return text + pattern.substr(at);
    }

    // What may follow the instruction on its line, and is then no part of it.
    std::string after() {
        const char* const words[] = {"", "", "", " ELSE STOP", " UNLESS 1", " PROVIDED 0"};
        return words[draw() % std::size(words)];
    }

    // Each conditional form allowed with the odds given in sixths, every
    // other type allowed.
    DayRules rules(uint32_t sixths) {
        DayRules drawn = DayRules::none();
        for (const Form& form : kForms) {
            if (form.group == RuleGroup::Conditional)
                drawn.allowed[form.type] = draw() % 6 < sixths;
        }
        return drawn;
    }

private:
    std::string leaf() {
        const char* const leaves[] = {"ADD 1 TO CELL 5", "STOP", "RETURN", "LINE 7: STOP",
                                      "LINE 9: WRITE CHAR 65"};
        return leaves[draw() % std::size(leaves)];
    }

    std::string condition() {
        const char* const conditions[] = {"CELL 1 > 2", "CELL 2", "1 = 1", "CELL 3 <> CELL 4"};
        return conditions[draw() % std::size(conditions)];
    }

    std::mt19937 draw;
};

class RewriteSearch : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

std::string lineOf(const ProgramReading& reading, const ProgramReading::Line& read) {
    return reading.source.text.substr(read.start, read.seen);
}

// The line with `way` in the instruction's place, read under the rules:
// one instruction that behaves as the source's, numbering on as it did.
// `types` takes the types it was built of, in the order they were built.
bool readsBack(const ProgramReading& reading, const ProgramReading::Line& read,
               const Instruction& source, const std::string& way, const DayRules& rules,
               std::string* types = nullptr) {
    Span span = reading.builtSpan(read);
    const std::string& text = reading.source.text;
    std::string whole = text.substr(read.start, span.start - read.start) + way +
                        text.substr(span.end, read.start + read.seen - span.end);
    std::vector<char> buffer(whole.begin(), whole.end());
    buffer.push_back('\0');
    auto identity = [](const char* name) { return std::string(name); };
    RulesInForce inForce(rules);
    CapturedOutput quiet;
    interpreter.program.deleteAll();
    interpreter.lineNumber = source.line;
    bool same = interpreter.parseLine(buffer.data()) && interpreter.program.head != nullptr &&
                interpreter.program.head->next == nullptr &&
                interpreter.lineNumber == read.lineNumber &&
                behaviourOf(*static_cast<const Instruction*>(interpreter.program.head), identity) ==
                    behaviourOf(source, identity);
    if (same && types != nullptr) {
        forEachInstruction(*static_cast<const Instruction*>(interpreter.program.head),
                           [types](const Instruction& each) {
                               types->push_back(static_cast<char>('A' + each.type));
                           });
    }
    interpreter.program.deleteAll();
    return same;
}

TEST_F(RewriteSearch, RefusesOnlyWhereNoCombinationReadsBack) {
    FormDrawer drawer(2027);
    std::string program;
    for (int line = 0; line < 400; ++line) {
        program += drawer.form(2 + line % 3);
        program += drawer.after() + "\n";
    }
    TemporaryFolder work;
    work.write("forms.glx", program);
    std::string path = work.file("forms.glx");
    ProgramReading reading(path.c_str());
    reading.read();
    ASSERT_TRUE(reading.source.loads());
    const std::vector<Renaming> noRenamings;
    int refused = 0;
    int written = 0;
    size_t tried = 0;
    int refusedWithWays = 0;
    for (int table = 0; table < 80; ++table) {
        DayRules rules = drawer.rules(3 + table % 3);
        Rewriter rewriter(reading.source.text, reading.parsedText(), noRenamings, rules.allowed);
        LineParse parse(reading);
        for (const ProgramReading::Line& read : reading.writtenLines) {
            if (!read.builds || rules.allowsAll(reading.typesBuilt(read))) continue;
            const Instruction& source = *parse.read(read);
            int forms = 0;
            std::vector<std::string> ways;
            std::vector<Rewriter::Combination> every;
            {
                RulesInForce noRules(DayRules::none());
                ways = rewriter.write(source, parse.places(), forms);
                if (ways.empty()) every = rewriter.everyWay(source, parse.places());
            }
            if (!ways.empty()) {
                ++written;
                EXPECT_TRUE(readsBack(reading, read, source, ways[0], rules))
                    << "table " << table << ": " << lineOf(reading, read) << "\nwritten "
                    << ways[0];
                continue;
            }
            ++refused;
            if (!every.empty()) ++refusedWithWays;
            tried += every.size();
            // A text that reads back only because a body took a word meant
            // for the form around it, which then did without, is no
            // combination of the equivalences.
            for (const Rewriter::Combination& way : every) {
                std::string types;
                if (!readsBack(reading, read, source, way.text, rules, &types)) continue;
                ASSERT_NE(types, way.types) << "table " << table << ": " << lineOf(reading, read)
                                            << "\nrefused, but this reads back: " << way.text;
            }
        }
    }
    // Both answers are met often enough to mean something, and so are
    // refusals where some combination was there to try.
    EXPECT_GT(refused, 500);
    EXPECT_GT(written, 500);
    EXPECT_GT(refusedWithWays, 20);
    EXPECT_GT(tried, 500u);
}

}  // namespace

/*
 * Turns the rows of kForms into editor snippets and reduces snippets back to plain text.
 * writtenForms() runs addFormsOf() over each row once, and the row's family decides which
 * operands, joining words and closing words are written. plainForm() and leadingKeyword() work on
 * the snippet text alone, so they depend on the placeholder syntax and the single spaces produced
 * here.
 */
#include "lsp/written_forms.h"

#include <cstring>
#include <vector>

#include "lang/instruction_type.h"

namespace {

std::string placeholder(int number, const char* stands) {
    // placeholder(1, "line") gives "${1:line}".
    return "${" + std::to_string(number) + ":" + stands + "}";
}

// How a row of the catalogue is written, with its operands, conditions
// and bodies as placeholders. READ and WRITE name what they move, CHAR or
// INTEGER, so each is two forms.
void addFormsOf(const Form& form, std::vector<WrittenForm>& forms) {
    std::string keyword = form.keyword;
    // This runs before the family is looked at, so every row needs a joiner that is a string,
    // empty where it has none; a null pointer would break here.
    std::string joiner = std::string(" ") + form.joiner + " ";
    switch (form.family) {
        case Family::None:
            return;
        case Family::End:
            forms.push_back({form.type, keyword});
            return;
        case Family::Jump:
            forms.push_back({form.type, keyword + " " + placeholder(1, "line")});
            return;
        case Family::Transfer:
            for (const char* kind : {" CHAR ", " INTEGER "}) {
                forms.push_back({form.type, keyword + kind + placeholder(1, "a")});
            }
            return;
        case Family::Declaration:
            forms.push_back(
                {form.type, keyword + " " + placeholder(1, "a") + joiner + placeholder(2, "name")});
            return;
        case Family::Arithmetic:
        case Family::Copy:
            forms.push_back(
                {form.type, keyword + " " + placeholder(1, "a") + joiner + placeholder(2, "b")});
            return;
        // The families left are the control forms, whose order depends on the joiner, the same
        // test parseControl() makes.
        default:
            break;
    }
    std::string closing = std::string(" ") + form.closing + " ";
    if (*form.joiner == '\0') {  // written body first: DO s WHILE c
        forms.push_back(
            {form.type, keyword + " " + placeholder(1, "s") + closing + placeholder(2, "c")});
        return;
    }
    std::string written = keyword + " " + placeholder(1, "c") + joiner + placeholder(2, "s");
    if (*form.closing != '\0') {
        // The third placeholder is a second body or a second condition: a row with IF, THEN and
        // ELSE gives "IF ${1:c} THEN ${2:s} ELSE ${3:t}".
        written += closing + placeholder(3, form.hasElseBody() ? "t" : "d");
    }
    forms.push_back({form.type, written});
}

const char* const kOperandKeywords[] = {"CELL", "INDIRECT"};

}  // namespace

std::span<const WrittenForm> writtenForms() {
    // Built on the first call and never changed afterwards, so the spans handed out stay valid
    // while the program runs.
    static const std::vector<WrittenForm> forms = [] {
        std::vector<WrittenForm> made;
        for (const Form& form : kForms) addFormsOf(form, made);
        return made;
    }();
    return forms;
}

std::span<const char* const> operandKeywords() { return kOperandKeywords; }

std::string plainForm(const char* snippet) {
    std::string plain;
    for (const char* at = snippet; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '{') {
            const char* colon = std::strchr(at, ':');
            const char* close = std::strchr(at, '}');
            // A "${" without a colon before its closing brace is no placeholder and is copied
            // character by character.
            if (colon != nullptr && close != nullptr && colon < close) {
                plain.append(colon + 1, close);
                // The loop's own step then moves past the brace, so "${1:c} THEN" goes on at the
                // space.
                at = close;
                continue;
            }
        }
        plain += *at;
    }
    return plain;
}

std::string leadingKeyword(const char* snippet) {
    // Without a space strcspn() gives the whole length, so a one-word form such as "STOP" comes
    // back complete.
    return std::string(snippet, std::strcspn(snippet, " "));
}

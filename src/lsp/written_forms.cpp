#include "lsp/written_forms.h"

#include <cstring>

#include "lang/instruction_type.h"

namespace {

const WrittenForm kForms[] = {
    {kGoto, "GOTO ${1:line}"},
    {kGosub, "GOSUB ${1:line}"},
    {kStop, "STOP"},
    {kReturn, "RETURN"},
    {kAdd, "ADD ${1:a} TO ${2:b}"},
    {kSub, "SUB ${1:a} FROM ${2:b}"},
    {kMul, "MUL ${1:a} WITH ${2:b}"},
    {kDiv, "DIV ${1:a} BY ${2:b}"},
    {kMod, "MOD ${1:a} BY ${2:b}"},
    {kNand, "NAND ${1:a} WITH ${2:b}"},
    {kCopy, "COPY ${1:a} TO ${2:b}"},
    {kWrite, "WRITE CHAR ${1:a}"},
    {kWrite, "WRITE INTEGER ${1:a}"},
    {kRead, "READ CHAR ${1:a}"},
    {kRead, "READ INTEGER ${1:a}"},
    {kDeclaration, "DECLARE ${1:a} AS ${2:name}"},
    {kIfThen, "IF ${1:c} THEN ${2:s}"},
    {kIfThenElse, "IF ${1:c} THEN ${2:s} ELSE ${3:t}"},
    {kIfThenUnless, "IF ${1:c} THEN ${2:s} UNLESS ${3:d}"},
    {kIfThenProvided, "IF ${1:c} THEN ${2:s} PROVIDED ${3:d}"},
    {kWhileDo, "WHILE ${1:c} DO ${2:s}"},
    {kWhileDoUnless, "WHILE ${1:c} DO ${2:s} UNLESS ${3:d}"},
    {kWhileDoProvided, "WHILE ${1:c} DO ${2:s} PROVIDED ${3:d}"},
    {kUnlessDo, "UNLESS ${1:c} DO ${2:s}"},
    {kUntilDo, "UNTIL ${1:c} DO ${2:s}"},
    {kRepeatUntil, "REPEAT ${1:s} UNTIL ${2:c}"},
    {kRepeatUnless, "REPEAT ${1:s} UNLESS ${2:c}"},
    {kDoWhile, "DO ${1:s} WHILE ${2:c}"},
    {kDoUntil, "DO ${1:s} UNTIL ${2:c}"},
    {kDoUnless, "DO ${1:s} UNLESS ${2:c}"},
};

const char* const kOperandKeywords[] = {"CELL", "INDIRECT"};

}  // namespace

std::span<const WrittenForm> writtenForms() { return kForms; }

std::span<const char* const> operandKeywords() { return kOperandKeywords; }

std::string plainForm(const char* snippet) {
    std::string plain;
    for (const char* at = snippet; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '{') {
            const char* colon = std::strchr(at, ':');
            const char* close = std::strchr(at, '}');
            if (colon != nullptr && close != nullptr && colon < close) {
                plain.append(colon + 1, close);
                at = close;
                continue;
            }
        }
        plain += *at;
    }
    return plain;
}

std::string leadingKeyword(const char* snippet) {
    return std::string(snippet, std::strcspn(snippet, " "));
}

#pragma once

#include <cstdint>
#include <span>
#include <string>

// How each instruction type is written, as an editor offers it, made from
// the catalogue of forms: a snippet
// whose placeholders stand for the operands (a, b), conditions (c, d) and
// bodies (s, t) of the form.
struct WrittenForm {
    int32_t type;
    std::string snippet;
};

std::span<const WrittenForm> writtenForms();

// The form with its placeholders as plain words: "IF c THEN s".
std::string plainForm(const char* snippet);

// The keyword the form begins with.
std::string leadingKeyword(const char* snippet);

// The keywords that stand in operands rather than in forms.
std::span<const char* const> operandKeywords();

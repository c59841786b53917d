#include "prep/cond_node.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "prep/preprocessor.h"

namespace {

// Unset, "0..." and "false" in any case are false; everything else is
// true, the empty text included.
bool variableIsTrue(const char* variableName) {
    if (variableName == nullptr || *variableName == '\0') return false;
    const char* value = std::getenv(variableName);
    if (value == nullptr) return false;
    if (value[0] == '0') return false;
    return strcasecmp(value, "FALSE") != 0;
}

}  // namespace

bool CondNode::isTrue() const {
    if (count != 2) return variableIsTrue(name.text());
    bool first = static_cast<const CondNode*>(head)->isTrue();
    bool second = static_cast<const CondNode*>(tail)->isTrue();
    return !first && !second;
}

// expression: '~' term ".~" term, with nothing in between.
CondNode* Preprocessor::parseCondExpression(char*& read) {
    char* at = read;
    if (*at != '~') return nullptr;
    ++at;
    CondNode* first = parseCondTerm(at);
    if (first == nullptr) return nullptr;
    if (at[0] != '.' || at[1] != '~') {
        delete first;
        return nullptr;
    }
    at += 2;
    CondNode* second = parseCondTerm(at);
    if (second == nullptr) {
        delete first;
        return nullptr;
    }
    auto* node = new CondNode;
    node->append(first);
    node->append(second);
    read = at;
    return node;
}

// term: '(' expression ')', or a name that runs up to the first '.', ')' or
// the end of the line. Parentheses hold whole expressions only.
CondNode* Preprocessor::parseCondTerm(char*& read) {
    char* at = read;
    if (*at == '(') {
        ++at;
        CondNode* inner = parseCondExpression(at);
        if (inner == nullptr) return nullptr;
        if (*at != ')') {
            delete inner;
            return nullptr;
        }
        read = at + 1;
        return inner;
    }
    char* end = at + std::strcspn(at, ".)");
    // The name is cut out of the line in place for a moment.
    char stop = *end;
    *end = '\0';
    auto* leaf = new CondNode(at);
    *end = stop;
    read = end;
    return leaf;
}

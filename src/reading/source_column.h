#pragma once

#include <cstddef>
#include <string>

// The column, from 1, in the line as written for an offset in the line as
// preprocessed. Text that the preprocessing left alone at either end of the
// line maps back exactly; what it replaced (a macro call, a directive) maps
// to where the replacement begins, and `changed` tells that it did.
int sourceColumn(const std::string& written, const std::string& made, size_t offset, bool& changed);

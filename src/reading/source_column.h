#pragma once

#include <cstddef>
#include <string>

#include "reading/source_map.h"

// The column, from 1, in the line as written for an offset in the line as
// preprocessed. Text that the preprocessing left alone maps back exactly:
// at either end of the line, and between its changes as far as the line's
// alignment finds it (reading/text_alignment.h); what it replaced (a macro
// call, a directive) maps to where the replacement begins, and `changed`
// tells that it did.
int sourceColumn(const std::string& written, const std::string& made, size_t offset, bool& changed);

// The column, from 1, of the byte at `offset` in a line. One that an int
// cannot count (a line of gigabytes, as /dev/zero gives) is said as the
// last it can.
int columnAt(size_t offset);

// The same column counted in the file's line, of which `written` may be a
// piece.
int fileColumn(const SourceLine& written, const std::string& made, size_t offset, bool& changed);

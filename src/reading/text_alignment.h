#pragma once

#include <cstddef>
#include <string_view>

// Where a byte of a text made from another stands in the text it was made
// from, by the fewest words inserted and deleted that turn one into the
// other (a word with the blanks before it). Between the changes a
// preprocessing makes to a line (two macro calls, a call and a directive)
// the text it left alone is found again, so that a column there is the
// column it was written at.
//
// Tells whether the byte at `offset` of `made` is one kept from `written`,
// and puts in `writtenOffset` its place there; a byte the change wrote is
// placed where that change begins in `written`. A run of kept words
// between changes that is shorter than kShortestKeptRun bytes counts as
// changed: a number a macro's text shares with its call is no text left
// alone. Lines that
// differ by more than kMostEdits words, or are longer than kLongestAligned
// together, are not aligned at all: every byte is placed at the start, as
// changed.
bool alignedOffset(std::string_view written, std::string_view made, size_t offset,
                   size_t& writtenOffset);

inline constexpr size_t kShortestKeptRun = 3;
inline constexpr int kMostEdits = 128;
inline constexpr size_t kLongestAligned = 8192;

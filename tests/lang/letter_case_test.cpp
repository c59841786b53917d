#include <gtest/gtest.h>

#include "lang/letter_case.h"

namespace {

// Only the ASCII letters change: the bytes just outside A to Z and a to z,
// and bytes of the upper half, stay as they are.
TEST(LetterCase, FoldsNamesToLowerCaseAndKeywordsToUpperCaseOnlyInAscii) {
    const std::string spelled = "Total_9@[`{Z\xC4\xE4";
    EXPECT_EQ(foldedName(spelled), "total_9@[`{z\xC4\xE4");
    EXPECT_EQ(letter_case::upperCase(spelled), "TOTAL_9@[`{Z\xC4\xE4");
    EXPECT_EQ(foldedName(""), "");
}

}  // namespace

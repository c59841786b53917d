#include "reading/source_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prep/preprocessor.h"

namespace {

struct Place {
    std::string file;
    int line;
    std::string text;
};

// The map is told of a run as the preprocessor tells it: the source's lines,
// an included file's lines and then the include line itself, empty lines
// between them, and a file included twice.
TEST(SourceMap, TellsWhereEveryOutputLineWasMade) {
    std::string console;
    SourceMap map("a.glx", console);
    auto read = [&map](const char* text) {
        map.lineRead(text, 0);
        map.lineWritten();
    };
    map.fileOpened("a.glx");
    read("first");
    read("");
    read("");
    for (int times = 0; times < 2; ++times) {
        map.lineRead("##<b.", 0);
        map.fileOpened("b");
        read("");
        read("from b");
        map.fileClosed();
        map.lineWritten();
    }
    read("");
    read("last");
    map.fileClosed();
    const std::vector<Place> expected = {
        {"a.glx", 1, "first"}, {"a.glx", 2, ""},      {"a.glx", 3, ""},     {"b", 1, ""},
        {"b", 2, "from b"},    {"a.glx", 4, "##<b."}, {"b", 1, ""},         {"b", 2, "from b"},
        {"a.glx", 5, "##<b."}, {"a.glx", 6, ""},      {"a.glx", 7, "last"},
    };
    ASSERT_EQ(map.lineCount(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SourceLine line = map.line(index);
        EXPECT_EQ(line.file, expected[index].file) << index;
        EXPECT_EQ(line.line, expected[index].line) << index;
        EXPECT_EQ(line.text, expected[index].text) << index;
    }
}

constexpr auto kPiece = static_cast<size_t>(Preprocessor::kLineCapacity - 1);

struct PiecePlace {
    std::string file;
    int line;
    size_t pieceStart;
    std::string text;
    // What a report shows of the file's line, and where that begins in it.
    std::string excerpt;
    size_t excerptStart;
};

// Long lines come in pieces, each an output line: the source's first line
// in three, and an include line whose second piece includes a file with a
// long line of its own, so that the included lines stand between the
// include line's pieces.
TEST(SourceMap, TellsTheFileLineAndPlaceOfEveryPieceOfALongLine) {
    std::string console;
    SourceMap map("a.glx", console);
    auto read = [&map](const std::string& text, size_t pieceStart) {
        map.lineRead(text.c_str(), pieceStart);
        map.lineWritten();
    };
    const std::string a(kPiece, 'a');
    const std::string b(kPiece, 'b');
    const std::string c(kPiece, 'c');
    const std::string d(kPiece, 'd');
    map.fileOpened("a.glx");
    read(a, 0);
    read(b, kPiece);
    read("tail", 2 * kPiece);
    read("two", 0);
    read(c, 0);
    map.lineRead("##<b.", kPiece);
    map.fileOpened("b");
    read(d, 0);
    read("end of b", kPiece);
    map.fileClosed();
    map.lineWritten();
    read("last", 0);
    map.fileClosed();
    const std::vector<PiecePlace> expected = {
        {"a.glx", 1, 0, a, a + b, 0},
        {"a.glx", 1, kPiece, b, a + b + "tail", 0},
        {"a.glx", 1, 2 * kPiece, "tail", b + "tail", kPiece},
        {"a.glx", 2, 0, "two", "two", 0},
        {"a.glx", 3, 0, c, c, 0},
        {"b", 1, 0, d, d + "end of b", 0},
        {"b", 1, kPiece, "end of b", d + "end of b", 0},
        {"a.glx", 3, kPiece, "##<b.", "##<b.", kPiece},
        {"a.glx", 4, 0, "last", "last", 0},
    };
    ASSERT_EQ(map.lineCount(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SourceLine line = map.line(index);
        EXPECT_EQ(line.file, expected[index].file) << index;
        EXPECT_EQ(line.line, expected[index].line) << index;
        EXPECT_EQ(map.lineOf(index), expected[index].line) << index;
        EXPECT_EQ(line.pieceStart, expected[index].pieceStart) << index;
        EXPECT_EQ(line.text, expected[index].text) << index;
        LineExcerpt excerpt = map.excerptOf(index);
        EXPECT_EQ(excerpt.text, expected[index].excerpt) << index;
        EXPECT_EQ(excerpt.start, expected[index].excerptStart) << index;
    }
}

}  // namespace

#include "prep/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "support/process_runner.h"

namespace {

struct Read {
    std::vector<std::string> pieces;
    // Where each begins in its line.
    std::vector<size_t> starts;
};

// Every piece the reader gives for a file, each as the NUL-terminated text
// it wrote.
Read piecesOf(const std::string& content, size_t capacity) {
    TemporaryFolder work;
    work.write("text", content);
    std::FILE* file = std::fopen(work.file("text").c_str(), "rt");
    EXPECT_NE(file, nullptr);
    Read read;
    LineReader reader(file, nullptr, nullptr);
    std::vector<char> line(capacity);
    while (reader.next(line.data(), capacity)) {
        read.pieces.emplace_back(line.data());
        read.starts.push_back(reader.pieceStart());
    }
    EXPECT_FALSE(reader.failed());
    std::fclose(file);
    return read;
}

struct PieceCase {
    const char* name;
    std::string content;
    size_t capacity;
    std::vector<std::string> pieces;
    std::vector<size_t> starts;
};

class Pieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(Pieces, AreThoseThatFgetsGivesEachWhereItBeginsInItsLine) {
    Read read = piecesOf(GetParam().content, GetParam().capacity);
    EXPECT_EQ(read.pieces, GetParam().pieces);
    EXPECT_EQ(read.starts, GetParam().starts);
}

std::vector<size_t> everyPieceFrom(size_t length, size_t count) {
    std::vector<size_t> starts;
    for (size_t piece = 0; piece < count; ++piece) starts.push_back(piece * length);
    return starts;
}

const std::string kLongLine = std::string(70000, 'x') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Pieces,
    ::testing::Values(
        PieceCase{"Empty", "", 16, {}, {}},
        PieceCase{"LinesKeepTheirLineFeed", "ab\n\ncd\n", 16, {"ab\n", "\n", "cd\n"}, {0, 0, 0}},
        PieceCase{"LastLineWithoutLineFeed", "ab\ncd", 16, {"ab\n", "cd"}, {0, 0}},
        PieceCase{"LongLineInPiecesOfCapacityLessOne",
                  "abcdefg\nh\n",
                  4,
                  {"abc", "def", "g\n", "h\n"},
                  {0, 3, 6, 0}},
        PieceCase{"LineFeedJustPastAPiece", "abc\n", 4, {"abc", "\n"}, {0, 3}},
        // The bytes behind a NUL are still read; only the text stops there.
        PieceCase{"NulInsideALine", std::string("a\0b\nc\n", 6), 16, {"a", "c\n"}, {0, 0}},
        // A piece begins where the bytes before it end, not its text.
        PieceCase{"NulInsideALongLine",
                  std::string("a\0bcdef\ng", 9),
                  4,
                  {"a", "cde", "f\n", "g"},
                  {0, 3, 6, 0}},
        // Longer than one block of the reader, in pieces of a line's length.
        PieceCase{"LinePastTheBlock",
                  kLongLine,
                  10240,
                  {std::string(10239, 'x'), std::string(10239, 'x'), std::string(10239, 'x'),
                   std::string(10239, 'x'), std::string(10239, 'x'), std::string(10239, 'x'),
                   std::string(70000 - 6 * 10239, 'x') + "\n"},
                  everyPieceFrom(10239, 7)}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

// A folder opens like a file but cannot be read: that is a failure, not an
// empty file.
TEST(LineReader, TellsThatAFolderCannotBeRead) {
    TemporaryFolder work;
    std::FILE* folder = std::fopen(work.path().c_str(), "rt");
    ASSERT_NE(folder, nullptr);
    LineReader reader(folder, nullptr, nullptr);
    char line[16];
    EXPECT_FALSE(reader.next(line, sizeof line));
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.error(), EISDIR);
    std::fclose(folder);
}

// The bytes read are kept as they came, NULs and all, up to the most asked
// for, however the file was cut into lines; a file past a block included.
TEST(LineReader, KeepsTheBytesItReadUpToTheMostAsked) {
    const std::string content = std::string("a\0b\n", 4) + kLongLine + "tail";
    TemporaryFolder work;
    work.write("text", content);
    for (size_t most : {content.size() + 1, content.size(), size_t{70001}, size_t{3}}) {
        std::FILE* file = std::fopen(work.file("text").c_str(), "rt");
        ASSERT_NE(file, nullptr);
        LineReader reader(file, nullptr, nullptr);
        std::string kept;
        reader.keepBytesRead(&kept, most);
        char line[10240];
        while (reader.next(line, sizeof line)) {
        }
        std::fclose(file);
        EXPECT_EQ(kept, content.substr(0, most)) << most;
    }
}

// A file holding "a\n", open for reading and, apart, for appending to it.
class GrowingFile : public ::testing::Test {
public:
    void append(const char* text) const {
        std::fputs(text, appender);
        std::fflush(appender);
    }

protected:
    void SetUp() override {
        work.write("text", "a\n");
        file = std::fopen(work.file("text").c_str(), "rt");
        appender = std::fopen(work.file("text").c_str(), "at");
        ASSERT_NE(file, nullptr);
        ASSERT_NE(appender, nullptr);
    }
    void TearDown() override {
        if (appender != nullptr) std::fclose(appender);
        if (file != nullptr) std::fclose(file);
    }
    TemporaryFolder work;
    std::FILE* file = nullptr;
    std::FILE* appender = nullptr;
};

// What is written to the file while it is read is read on.
TEST_F(GrowingFile, IsReadOnAsFarAsItHasGrown) {
    LineReader reader(file, nullptr, nullptr);
    char line[16];
    ASSERT_TRUE(reader.next(line, sizeof line));
    EXPECT_STREQ(line, "a\n");
    append("b\n");
    ASSERT_TRUE(reader.next(line, sizeof line));
    EXPECT_STREQ(line, "b\n");
    EXPECT_FALSE(reader.next(line, sizeof line));
}

// The reader's caller may change the file once, before it is first read.
TEST_F(GrowingFile, IsHandedToTheCallerOnceBeforeTheFirstRead) {
    int calls = 0;
    struct Context {
        const GrowingFile* test;
        int* calls;
    } context{this, &calls};
    auto appendOnce = [](void* raw) {
        auto* context = static_cast<Context*>(raw);
        ++*context->calls;
        context->test->append("z\n");
    };
    LineReader reader(file, appendOnce, &context);
    char line[16];
    std::vector<std::string> pieces;
    while (reader.next(line, sizeof line)) pieces.emplace_back(line);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a\n", "z\n"}));
    EXPECT_EQ(calls, 1);
}

}  // namespace

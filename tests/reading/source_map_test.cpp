#include "reading/source_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace

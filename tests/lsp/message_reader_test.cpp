/*
 * Feeds framed byte streams to a MessageReader and compares what comes out with the bodies
 * expected. The table cases pass through readAll, which cuts the same bytes into pieces of several
 * sizes, so the result must not depend on where a read happens to end. The two tests after the
 * table feed the reader by hand, to see it skip input above its size bounds and find the next
 * message.
 */
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// What the reader makes of the bytes: each body, and "!" for each skip.
std::vector<std::string> readAll(const std::string& bytes, size_t piece) {
    MessageReader reader;
    std::vector<std::string> found;
    // The last piece may be short; a piece larger than the input delivers everything in one feed.
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        std::string body;
        // One feed can complete several messages, so the reader is drained until it reports
        // Incomplete before it gets more bytes.
        for (;;) {
            MessageReader::Next next = reader.next(body);
            if (next == MessageReader::Next::Incomplete) break;
            found.push_back(next == MessageReader::Next::Message ? body : "!");
        }
    }
    return found;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> found;
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class Reader : public ::testing::TestWithParam<ReaderCase> {};

// Whole, and byte by byte as a slow pipe delivers it.
TEST_P(Reader, FindsTheMessagesInAnyPieces) {
    const ReaderCase& c = GetParam();
    EXPECT_EQ(readAll(c.bytes, c.bytes.size() + 1), c.found);
    EXPECT_EQ(readAll(c.bytes, 1), c.found);
    // Seven bytes cut the 23 bytes of case One into 7, 7, 7 and 2: the third piece ends exactly
    // with the header, and the body arrives alone.
    EXPECT_EQ(readAll(c.bytes, 7), c.found);
}

// In TwoLengthsTheFirstCounts, a length of 3 would take "{}C" and so damage the header of the
// following message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    ::testing::Values(
        ReaderCase{"One", framed("{}"), {"{}"}},
        ReaderCase{"Two", framed("[1]") + framed("{\"a\":2}"), {"[1]", "{\"a\":2}"}},
        ReaderCase{"OtherFieldsAndAnyCase",
                   "content-length:  3\r\nContent-Type: application/vscode-jsonrpc\r\n\r\nabc",
                   {"abc"}},
        ReaderCase{"BareLineFeeds", "Content-Length: 2\n\n{}", {"{}"}},
        ReaderCase{"EmptyBody", framed(""), {""}},
        ReaderCase{"NoLengthThenAMessage", "Content-Type: x\r\n\r\n" + framed("{}"), {"!", "{}"}},
        ReaderCase{"LengthNoNumber", "Content-Length: abc\r\n\r\n" + framed("{}"), {"!", "{}"}},
        ReaderCase{"LengthWithASign", "Content-Length: -2\r\n\r\n" + framed("{}"), {"!", "{}"}},
        ReaderCase{"TwoLengthsTheFirstCounts",
                   "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}" + framed("[]"),
                   {"{}", "[]"}},
        // A length one short leaves a byte that starts no header; the next
        // message is found again.
        ReaderCase{
            "LengthTooShort", "Content-Length: 1\r\n\r\n{}" + framed("[]"), {"{", "!", "[]"}},
        ReaderCase{"GarbageFirst", "hello\r\n\r\n" + framed("{}"), {"!", "{}"}}));

TEST(Reader, PassesOverABodyAboveTheBoundWithoutKeepingIt) {
    MessageReader reader;
    std::string header =
        "Content-Length: " + std::to_string(MessageReader::kMaxBody + 10) + "\r\n\r\n";
    reader.feed(header.data(), header.size());
    std::string body;
    // The header alone is enough for the refusal; no byte of the body has arrived yet.
    EXPECT_EQ(reader.next(body), MessageReader::Next::Broken);
    std::string chunk(MessageReader::kMaxBody / 4, 'x');
    for (int i = 0; i < 4; ++i) reader.feed(chunk.data(), chunk.size());
    EXPECT_EQ(reader.next(body), MessageReader::Next::Incomplete);
    // The four quarters made up kMaxBody bytes, so ten bytes of the announced body are still to be
    // passed over before the next header begins.
    std::string rest = std::string(10, 'y') + framed("{}");
    reader.feed(rest.data(), rest.size());
    ASSERT_EQ(reader.next(body), MessageReader::Next::Message);
    EXPECT_EQ(body, "{}");
}

TEST(Reader, GivesUpAHeaderThatNeverEnds) {
    MessageReader reader;
    std::string endless(MessageReader::kMaxHeader + 100, 'h');
    reader.feed(endless.data(), endless.size());
    std::string body;
    EXPECT_EQ(reader.next(body), MessageReader::Next::Broken);
    // The line break ends the overlong header. The skip was already reported, so the next result
    // is the message and not a second Broken.
    std::string next = "\r\n" + framed("{}");
    reader.feed(next.data(), next.size());
    ASSERT_EQ(reader.next(body), MessageReader::Next::Message);
    EXPECT_EQ(body, "{}");
}

}  // namespace

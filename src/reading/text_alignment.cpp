#include "reading/text_alignment.h"

#include <algorithm>
#include <vector>

#include "lang/char_class.h"

namespace {

// Room made at once for a line of a few dozen words.
constexpr size_t kRoomForWords = 64;

// A line as the alignment sees it: words, each with the blanks before it.
// A change the preprocessing makes replaces words (a call, a directive), so
// whole words are kept or changed, and a letter that a macro's text shares
// with its call is never taken for kept text.
class Words {
public:
    // A word begins at the start and wherever a blank follows a byte that
    // is none.
    explicit Words(std::string_view text) : text(text) {
        starts.reserve(kRoomForWords);
        if (!text.empty()) starts.push_back(0);
        for (size_t at = 1; at < text.size(); ++at) {
            if (char_class::isBlank(text[at]) && !char_class::isBlank(text[at - 1])) {
                starts.push_back(at);
            }
        }
        starts.push_back(text.size());
    }

    int count() const { return static_cast<int>(starts.size()) - 1; }
    size_t start(int word) const { return starts[static_cast<size_t>(word)]; }
    bool sameWord(int index, const Words& other, int otherIndex) const {
        size_t length = start(index + 1) - start(index);
        return length == other.start(otherIndex + 1) - other.start(otherIndex) &&
               text.compare(start(index), length, other.text, other.start(otherIndex), length) == 0;
    }
    // Where the word's own bytes begin, past its blanks: where a change to
    // it begins. The end of the text for the word past the last.
    size_t firstByte(int word) const {
        size_t at = start(word);
        while (at < text.size() && char_class::isBlank(text[at])) ++at;
        return at;
    }
    // The word that holds the byte at `offset`.
    int wordAt(size_t offset) const {
        int word = 0;
        while (word + 1 < count() && start(word + 1) <= offset) ++word;
        return word;
    }

private:
    std::string_view text;
    std::vector<size_t> starts;
};

// The path of fewest edits between the two lines' words (Myers' greedy
// algorithm). For each round d of edits it keeps the furthest reach x, in
// the written words, on every diagonal k = x - y, with y counted in the
// made words: row d of a triangle, k from -d to d.
class EditPath {
public:
    // No path takes more edits than there are words, so the triangle is
    // made once, as large as the most rounds this pair of lines may take.
    EditPath(const Words& written, const Words& made)
        : written(written), made(made), most(std::min(kMostEdits, written.count() + made.count())) {
        reaches.resize(static_cast<size_t>(most + 1) * static_cast<size_t>(most + 1));
    }

    // Runs the rounds until both lines are spent; false when that takes
    // more than kMostEdits edits.
    bool find() {
        const int n = written.count();
        const int m = made.count();
        for (int d = 0; d <= most; ++d) {
            for (int k = -d; k <= d; k += 2) {
                int x = d == 0            ? 0
                        : comesDown(k, d) ? after(d - 1, k + 1)
                                          : after(d - 1, k - 1) + 1;
                int y = x - k;
                while (x < n && y < m && written.sameWord(x, made, y)) ++x, ++y;
                after(d, k) = x;
                if (x >= n && y >= m) {
                    edits = d;
                    return true;
                }
            }
        }
        return false;
    }

    // Walks the path back from the ends of both lines to the stretch of
    // kept words, long enough to count, that holds `offset` of the made
    // line or comes last before it.
    bool place(size_t offset, size_t& writtenOffset) const {
        const int wordOfOffset = made.wordAt(offset);
        int x = written.count();
        int y = made.count();
        for (int d = edits; d >= 0; --d) {
            int k = x - y;
            bool down = d > 0 && comesDown(k, d);
            int fromK = down ? k + 1 : k - 1;
            int fromX = d == 0 ? 0 : after(d - 1, fromK);
            int runStart = d == 0 ? 0 : down ? fromX : fromX + 1;
            int madeStart = runStart - k;
            bool counts = written.start(x) - written.start(runStart) >= kShortestKeptRun;
            if (counts && madeStart <= wordOfOffset) {
                if (wordOfOffset < y) {
                    int writtenWord = runStart + (wordOfOffset - madeStart);
                    writtenOffset =
                        written.start(writtenWord) + (offset - made.start(wordOfOffset));
                    return true;
                }
                writtenOffset = written.firstByte(x);
                return false;
            }
            x = fromX;
            y = fromX - fromK;
        }
        writtenOffset = 0;
        return false;
    }

private:
    // Row d starts at d * d; k runs from -d.
    static size_t slot(int d, int k) {
        return static_cast<size_t>(d) * static_cast<size_t>(d) + static_cast<size_t>(k + d);
    }
    int after(int d, int k) const { return reaches[slot(d, k)]; }
    int& after(int d, int k) { return reaches[slot(d, k)]; }

    // Whether the path to diagonal k in round d takes a word of the made
    // line (an insertion) rather than leaving one of the written line.
    bool comesDown(int k, int d) const {
        return k == -d || (k != d && after(d - 1, k - 1) < after(d - 1, k + 1));
    }

    const Words& written;
    const Words& made;
    int most;
    std::vector<int> reaches;
    int edits = 0;
};

}  // namespace

bool alignedOffset(std::string_view written, std::string_view made, size_t offset,
                   size_t& writtenOffset) {
    writtenOffset = 0;
    if (written.size() + made.size() > kLongestAligned || offset >= made.size()) return false;
    Words writtenWords(written);
    Words madeWords(made);
    EditPath path(writtenWords, madeWords);
    return path.find() && path.place(offset, writtenOffset);
}

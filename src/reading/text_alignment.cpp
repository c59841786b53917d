#include "reading/text_alignment.h"

#include <algorithm>
#include <vector>

namespace {

// Bytes kept from the written text: `length` of them, at `writtenStart`
// there and at `madeStart` in the made text.
struct KeptRun {
    size_t writtenStart;
    size_t madeStart;
    size_t length;
};

// The furthest reach on each diagonal k = x - y, with x counted in the
// written text and y in the made one, as it stood before each round of
// edits (Myers' greedy algorithm). The diagonals -d..d are stored from 0.
class EditRounds {
public:
    EditRounds(std::string_view written, std::string_view made)
        : written(written), made(made), most(kMostEdits), reach(2 * kMostEdits + 3, 0) {}

    // Runs the rounds until both texts are spent; false when that takes
    // more than kMostEdits edits.
    bool run() {
        const int n = static_cast<int>(written.size());
        const int m = static_cast<int>(made.size());
        for (int d = 0; d <= most; ++d) {
            rounds.push_back(reach);
            for (int k = -d; k <= d; k += 2) {
                int x = comesDown(reach, k, d) ? at(reach, k + 1) : at(reach, k - 1) + 1;
                int y = x - k;
                while (x < n && y < m && written[x] == made[y]) ++x, ++y;
                at(reach, k) = x;
                if (x >= n && y >= m) return true;
            }
        }
        return false;
    }

    // The path of fewest edits walked back from the ends of both texts,
    // each stretch of it that keeps bytes as a run, in the texts' order.
    std::vector<KeptRun> keptRuns() {
        std::vector<KeptRun> runs;
        int x = static_cast<int>(written.size());
        int y = static_cast<int>(made.size());
        for (int d = static_cast<int>(rounds.size()) - 1; d > 0; --d) {
            std::vector<int>& before = rounds[d];
            int k = x - y;
            bool down = comesDown(before, k, d);
            int fromK = down ? k + 1 : k - 1;
            int fromX = at(before, fromK);
            int afterEdit = down ? fromX : fromX + 1;
            if (x > afterEdit) addRun(runs, afterEdit, afterEdit - k, x - afterEdit);
            x = fromX;
            y = fromX - fromK;
        }
        if (x > 0) addRun(runs, 0, 0, x);
        std::reverse(runs.begin(), runs.end());
        return runs;
    }

private:
    int& at(std::vector<int>& reaches, int k) const { return reaches[k + most + 1]; }

    // Whether the path to diagonal k in round d takes a byte of the made
    // text (an insertion) rather than leaving one of the written text.
    bool comesDown(std::vector<int>& reaches, int k, int d) const {
        return k == -d || (k != d && at(reaches, k - 1) < at(reaches, k + 1));
    }

    static void addRun(std::vector<KeptRun>& runs, int writtenStart, int madeStart, int length) {
        runs.push_back({static_cast<size_t>(writtenStart), static_cast<size_t>(madeStart),
                        static_cast<size_t>(length)});
    }

    std::string_view written;
    std::string_view made;
    int most;
    std::vector<int> reach;
    std::vector<std::vector<int>> rounds;
};

}  // namespace

bool alignedOffset(std::string_view written, std::string_view made, size_t offset,
                   size_t& writtenOffset) {
    writtenOffset = 0;
    if (written.size() + made.size() > kLongestAligned) return false;
    EditRounds rounds(written, made);
    if (!rounds.run()) return false;
    for (const KeptRun& run : rounds.keptRuns()) {
        if (run.length < kShortestKeptRun) continue;
        if (offset < run.madeStart) return false;
        if (offset < run.madeStart + run.length) {
            writtenOffset = run.writtenStart + (offset - run.madeStart);
            return true;
        }
        writtenOffset = run.writtenStart + run.length;
    }
    return false;
}

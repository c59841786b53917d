#include "reading/source_column.h"

int sourceColumn(const std::string& written, const std::string& made, size_t offset,
                 bool& changed) {
    changed = false;
    size_t prefix = 0;
    while (prefix < written.size() && prefix < made.size() && written[prefix] == made[prefix]) {
        ++prefix;
    }
    if (offset < prefix || written == made) return static_cast<int>(offset) + 1;
    size_t suffix = 0;
    while (suffix < written.size() - prefix && suffix < made.size() - prefix &&
           written[written.size() - 1 - suffix] == made[made.size() - 1 - suffix]) {
        ++suffix;
    }
    if (offset >= made.size() - suffix) {
        return static_cast<int>(written.size() - (made.size() - offset)) + 1;
    }
    changed = true;
    return static_cast<int>(prefix) + 1;
}

/*
 * Reads the date after a command-line option and words the mistake if there is one: parseIsoDate
 * decides what is valid, and the shape test only picks between the two messages.
 */
#include "driver/date_argument.h"

#include <cctype>
#include <cstring>

namespace {

bool hasTheShapeOfADate(const char* text) {
    // The length comes first, so that the indexes stay inside the text.
    if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
    for (int i = 0; i < 10; ++i) {
        if (i != 4 && i != 7 && std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string readDateArgument(const char* option, const char* text, CalendarDate& out) {
    if (text != nullptr && parseIsoDate(text, out)) return "";
    if (text != nullptr && hasTheShapeOfADate(text)) return std::string("no such date ") + text;
    return std::string(option) + " takes a date YYYY-MM-DD";
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "day/calendar_date.h"
#include "fit/rewriter.h"
#include "reading/parse_record.h"
#include "reading/program_reading.h"

class Instruction;

// What fitting a program to a day came to.
struct FitResult {
    // A program was made that loads on the day and does what the source does.
    bool fitted = false;
    // The source loads on the day as it is written; `program` is the source.
    bool loadsAsWritten = false;
    // The program to print: the source, or its fitted text.
    std::string program;
    // Why it could not be fitted, naming the line: empty when fitted.
    std::string refusal;
    // The source loads on no day, whatever is renamed or rewritten.
    bool loadsOnNoDay = false;
    // Names given a new spelling, and conditional or loop forms rewritten.
    int renamedNames = 0;
    int rewrittenForms = 0;
};

// "4 names renamed, 1 form rewritten".
std::string changeCounts(const FitResult& result);

// Fits the source to the day. A refusal is followed by the nearest days of
// the next 365 to which it can be fitted.
FitResult fitProgram(const char* sourcePath, const CalendarDate& date);

class FitSession;
// The same with a session that the caller keeps, and may let go with the
// process rather than take apart.
FitResult fitProgramWith(FitSession& session, const char* sourcePath, const CalendarDate& date);

// One source, preprocessed and parsed once, fitted to as many days as asked.
class FitSession {
public:
    FitSession() = default;
    FitSession(const FitSession&) = delete;
    FitSession& operator=(const FitSession&) = delete;

    // False when the source does not load on any day; `failure` then holds
    // what the interpreter prints for it.
    bool prepare(const char* sourcePath);
    // The same from a reading that outlives the session.
    bool prepare(const ProgramReading& reading);
    FitResult fitTo(const CalendarDate& date);

    std::string failure;

private:
    void collectNames();
    bool renameFor(const std::string& day, FitResult& result);
    bool writeFitted(const std::string& day, bool checkEachLine, std::string& fitted,
                     FitResult& result);
    bool chooseWay(const Instruction& instruction, const std::vector<std::string>& ways,
                   size_t lineStart, size_t lineEnd, std::string& chosen);
    bool checkFitted(const std::string& fitted, const std::string& day, FitResult& result);
    bool readsAsTheSource(const Instruction& original) const;
    int lineOf(size_t offset) const;
    std::string_view lineText(int line) const;
    std::string oldSpelling(const char* name) const;

    const std::string& text() const { return reading->source.text; }

    std::unique_ptr<ProgramReading> ownReading;
    const ProgramReading* reading = nullptr;
    std::string sourcePath;
    // Every place a name is spelled, in the order of the text, with the
    // number of its spelling; each spelling with its first place.
    struct Spelling {
        std::string_view text;
        size_t firstPlace;
    };
    std::vector<Span> nameSpans;
    std::vector<uint32_t> spellingOfSpan;
    std::vector<Spelling> spellings;
    std::vector<size_t> lineStarts;
    // For the day being fitted: the new spelling of each renamed name, by
    // its folded spelling, and where each name stands with its new spelling.
    std::unordered_map<std::string, std::string> newNames;
    std::vector<Renaming> renamings;
    // The top-level instructions whose text the fit changed, in order: only
    // their lines need reading back.
    struct ChangedLine {
        const Instruction* instruction;
        size_t start;  // in the fitted text
    };
    std::vector<ChangedLine> changed;
};

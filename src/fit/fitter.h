#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
    // Why it could not be fitted: empty when fitted. Most refusals begin
    // with the place they are about, FILE:LINE:COLUMN, and then say so.
    std::string refusal;
    bool refusalIsPlaced = false;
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
// The same without the nearest days, of a program read already, with a
// session that the caller keeps, and may let go with the process rather
// than take apart, as the reading.
FitResult fitReadingWith(FitSession& session, const ProgramReading& reading,
                         const CalendarDate& date);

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

    // What fitTo answers for the day, but without the program (and with the
    // counts only where it fits): found from the spellings the day rejects
    // and from one instruction of each shape of the program, with every
    // line of a shape read back once for each way the day writes it; fitTo
    // itself is asked, once a date, where that cannot tell.
    FitResult verdictOn(const CalendarDate& date);

    std::string failure;

private:
    // What reading a fitted line back showed besides whether it reads as the
    // source: the types it holds, and whether each run read as a name was
    // one of its names.
    struct ReadBack {
        uint32_t types = 0;
        bool onlyItsNames = true;
    };
    // The top-level instructions of one shape (the same types in the same
    // places): the first of each line text, and how many there are.
    struct Shape {
        // The reading's lines holding them.
        std::vector<uint32_t> lines;
        int count = 0;
        // By the first way the day writes the first of them: whether every
        // line reads back written so, the types they then hold, and the
        // longest of them.
        struct Way {
            bool readsBack = true;
            uint32_t types = 0;
            size_t longest = 0;
        };
        std::unordered_map<std::string, Way> ways;
    };

    void collectNames();
    void findExclusiveTypes();
    bool refuseExclusiveType(const std::string& day, FitResult& result) const;
    bool chooseNames(const std::string& day, FitResult& result);
    void placeRenamings();
    std::string fittedComment(const std::string& day) const;
    bool refusePreprocessingOutput(FitResult& result) const;
    // A reason at the place of an offset of the text, and the refusal so.
    std::string placed(size_t offset, const std::string& reason) const;
    void refuseAt(size_t offset, const std::string& reason, FitResult& result) const;
    std::string formRefusal(const Instruction& instruction, const Instruction* unfitted,
                            const ParseRecord& places, const std::string& day) const;
    // `original` as parsed again from its source line.
    bool readsBack(const Instruction& original, const ProgramReading::Line& source,
                   std::string line, ReadBack* seen = nullptr) const;
    void findShapes();
    // What the forms of the program come to on a day, found shape by shape.
    struct FormsVerdict {
        // False where only the fit itself can tell.
        bool tells = true;
        bool anyForm = false;
        int forms = 0;
        size_t longestLine = 0;
        std::string refusal;
    };
    FormsVerdict judgeForms(const std::string& day);
    std::vector<std::string> firstWay(const Instruction& instruction, const ParseRecord& places,
                                      const uint8_t* allowed, int& forms,
                                      const Instruction*& unfitted) const;
    Shape::Way readBackWay(const Shape& shape, const uint8_t* allowed) const;
    bool linesStayShortEnough(size_t longest, const std::string& day) const;
    bool writeFitted(const std::string& day, bool checkEachLine, std::string& fitted,
                     FitResult& result);
    bool chooseWay(const Instruction& instruction, Span span, const std::vector<std::string>& ways,
                   size_t lineStart, size_t lineEnd, std::string& chosen);
    bool checkFitted(const std::string& fitted, const std::string& day, FitResult& result);
    bool readsAsTheSource(const Instruction& original) const;
    std::string_view lineText(int line) const;
    size_t lineStart(int line) const;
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
    // The spellings of each name, without regard to letter case, in the
    // order of its first place; every name's folded spelling, and for the
    // day being fitted the new names made.
    struct NameGroup {
        std::string folded;
        std::vector<uint32_t> spellings;
        size_t firstPlace;
    };
    std::vector<NameGroup> groups;
    std::vector<uint32_t> groupOfSpelling;
    std::unordered_set<std::string> taken;
    // The first GOTO, GOSUB, DIV and MOD, in the order of the program.
    struct Exclusive {
        int32_t type;
        size_t place;
    };
    std::vector<Exclusive> exclusives;
    // Found for the first verdict: the shapes, the longest line, and
    // whether the shapes can tell a verdict at all.
    bool shapesFound = false;
    std::vector<Shape> shapes;
    size_t longestLine = 0;
    bool shapesTell = false;
    // For the day being fitted: the new spelling of each renamed name, by
    // its folded spelling, and where each name stands with its new spelling.
    std::unordered_map<std::string, std::string> newNames;
    std::vector<Renaming> renamings;
    // The top-level instructions whose text the fit changed, in order: only
    // their lines need reading back.
    struct ChangedLine {
        uint32_t line;
        size_t start;  // in the fitted text
    };
    std::vector<ChangedLine> changed;
};

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/checker.h"
#include "check/hints.h"

struct DayRules;
struct LineExcerpt;
class ProgramReading;

// What the check finds in a program, found once from its reading: every
// problem that is the same on every day, as it is reported, and every place
// where a day's rules may find one: each name read, with its spelling, and
// each instruction, with its type. A day then only decides which of those
// places it rejects, so judging many days costs little more than one.
class CheckSurvey {
public:
    // Of a reading preprocessed, whose lines it parses unless they are.
    explicit CheckSurvey(ProgramReading& reading);
    ~CheckSurvey();
    CheckSurvey(const CheckSurvey&) = delete;
    CheckSurvey& operator=(const CheckSurvey&) = delete;

    // The check's report on the day: every problem in the order of the
    // program's lines, warnings and notes included.
    std::vector<Diagnostic> report(const CalendarDate& date, FitNote fitNote,
                                   Uses uses = Uses::Listed);

    // The errors of that report, each distinct text once, at its first
    // place, as FILE:LINE:COLUMN: text. Found from the spellings and types
    // the day rejects and where each first stands, not line by line.
    std::vector<std::string> reasons(const DayRules& rules, const CalendarDate& date);

private:
    class Walk;

    // A place the report may hold something at: a problem of every day, or a
    // name or an instruction that a day's rules may reject.
    // A later use of a name is reported with its first; what a file that is
    // no program holds is hidden behind its first failing line.
    enum class Kind : uint8_t { Fixed, Name, Type, LaterUse, Hidden };
    // Three words: a long program has one for every name it spells.
    struct Finding {
        // The preprocessed line, from 0, and the column in the line as
        // written, from 1.
        uint32_t line;
        uint32_t column;
        // The fixed problem's number; else what a day judges: the
        // reading's spelling, or the spellings' count and the type.
        uint32_t key : 28;
        Kind kind : 3;
        // The place lies in text that the preprocessing made: the first
        // problem reported in such text on a line quotes the line as made.
        bool changed : 1;
    };
    struct Fixed {
        Severity severity;
        std::string message;
    };
    // Where an entry of the report sorts: by line, column, and the order in
    // which it was found.
    struct Order {
        size_t line;
        size_t column;
        size_t sequence;
        bool operator<(const Order& other) const {
            if (line != other.line) return line < other.line;
            if (column != other.column) return column < other.column;
            return sequence < other.sequence;
        }
    };
    struct Keyed {
        Order place;
        Diagnostic diagnostic;
        bool hidden = false;
    };

    // What one day rejects: each spelling and type judged once, by its key.
    struct Day {
        const DayRules& rules;
        const CalendarDate& date;
        std::vector<int8_t> judged;
        std::vector<std::string> errors;
    };
    bool rejects(Day& day, uint32_t key);
    const std::string& errorOf(Day& day, uint32_t key);

    Diagnostic diagnosticAt(const Finding& finding, std::string message, Severity severity) const;
    // Puts the line a diagnostic stands at under it, as the report shows it.
    static void showLine(Diagnostic& diagnostic, LineExcerpt excerpt);
    SourcePlace placeIn(const Finding& finding) const;
    bool isShown(const Finding& finding) const {
        return finding.kind != Kind::LaterUse && finding.kind != Kind::Hidden;
    }
    // What the report shows once (folding.cpp): a name at its first use, with
    // the count and the lines of the others; a file that is no program by
    // its first failing line, with the count of the others.
    void foldFilesThatAreNoPrograms();
    void foldLaterUses();
    // "; used 3 more times, on lines 4, 9 and 12", with `done` for "used".
    std::string usesNote(const std::vector<uint32_t>& uses, const char* done) const;
    std::vector<SourcePlace> usesOf(uint32_t spelling) const;
    std::string madeNote(uint32_t line) const;
    std::string nameError(uint32_t spelling, const DayRules& rules, const CalendarDate& date);
    std::string typeError(uint32_t type, const DayRules& rules, const CalendarDate& date) const;
    static bool fitCanMend(uint32_t type);
    std::string refusalOfTheInterpreter(const DayRules& rules) const;
    void addFitNote(const CalendarDate& date, const Finding& firstError, std::vector<Keyed>& found);
    struct FirstPlaces {
        // Lines whose first problem in made text the day decides, alike when
        // the spellings and types that may be it are the same, in the same
        // order. For each of them: the first place it stands at among the
        // group's lines, and the first for each line as made.
        struct Group {
            std::vector<uint32_t> keys;
            std::vector<uint32_t> first;
            std::vector<std::map<std::string, uint32_t>> byNote;
        };
        std::vector<Group> groups;
        // For each key, the first of its places that no line's quoting
        // takes, and where it may quote a line: the group and the position.
        std::vector<uint32_t> firstFree;
        std::vector<std::vector<std::pair<uint32_t, uint32_t>>> mayQuote;
        // Errors of every day, with the line quoted where they quote it.
        std::vector<std::pair<uint32_t, std::string>> fixedErrors;
    };
    void findFirstPlaces();
    Order placeOf(uint32_t finding) const;
    void keepEarlier(uint32_t& best, uint32_t finding) const;

    ProgramReading& reading;
    std::string sourcePath;
    // The preprocessor's problems and the findings, each in the order found;
    // the preprocessor's come first.
    std::vector<Keyed> preprocessing;
    std::vector<Finding> findings;
    std::vector<Fixed> fixed;
    bool preprocessed = false;
    // Errors of every day that no fit mends: lines that do not parse, the
    // preprocessor's errors.
    size_t unfittableErrors = 0;
    size_t fixedErrors = 0;
    // Each spelling's findings in the order of the report, then each type's,
    // and what its error adds about the uses after the first.
    std::vector<std::vector<uint32_t>> uses;
    std::vector<std::string> usesNotes;
    // The advice on each spelling, found when first asked for.
    std::vector<std::string> nameHints;
    std::vector<bool> nameHinted;
    std::unique_ptr<FirstPlaces> firstPlaces;
};

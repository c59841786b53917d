#pragma once

#include <cstddef>
#include <cstdint>

#include "core/node_list.h"
#include "day/day_rules.h"

class Instruction;
class InstructionPlaces;
class Operand;
class OperandText;
class ParseObserver;
class PreprocessObserver;
class RunErrorObserver;
class RunObserver;

// The process-wide interpreter state: the parser's position, the line number
// and target list that new instructions take, the program's records, the
// day's rules, and how deep subroutines nest. The loader, the parser, the
// day's rules and the run are all operations of this one record.
class Interpreter {
public:
    Interpreter() = default;
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // The day's rules, drawn at start-up from the day's generator.
    void drawDailyRules() { rules = drawDayRules(); }
    void printDailyReport() const { ::printDailyReport(rules); }

    // Loading (driver/loader.cpp): the source preprocessed, read back and
    // laid out as code line by line (loadProgramText), each record let go
    // as soon as its code is made; parsing alone keeps the records in
    // `program`, for whoever reads them, unless it is only asked whether
    // the text parses (parsesAsProgramText), which lets each line's go.
    bool loadProgram(const char* sourcePath);
    bool loadProgramText(char* text, size_t length);
    bool parseProgramText(char* text);
    bool parsesAsProgramText(char* text);
    bool parseLine(char* line);
    // The loader's message for a line that does not parse, at the current
    // line number.
    void reportUnparsedLine(const char* line) const;

    // Scanning and identifier rules (parser/scanner.cpp).
    void skipBlanks() {
        while (*cursor == ' ' || *cursor == '\t') ++cursor;
    }
    // The grammar tries keyword after keyword at the same place, and nearly
    // every try fails at its first byte; that test is made here, inline.
    bool matchKeyword(const char* keyword) {
        const char* text = cursor;
        while (*text == ' ' || *text == '\t') ++text;
        return (*text == *keyword || *keyword == '\0') && matchWholeKeyword(keyword);
    }
    bool matchWholeKeyword(const char* keyword);
    // Takes a keyword that was found at the cursor, up to `end`.
    void takeKeyword(char* end);
    bool parseNumber(int32_t& out);
    bool parseIdentifier(OperandText& out);
    bool validateIdentifier(const char* name) const;
    bool parseString(OperandText& out);

    // Operands and conditions (parser/operands.cpp).
    bool parseOperand(Operand& out);
    bool parseCondition(Operand& condition);

    // Instruction grammar (parser/grammar.cpp).
    Instruction* parseInstruction(NodeList* list);
    bool parseLineLabel();
    bool parseFormOfFirstWord();

    // Runs the program from its first instruction: the code the loader made
    // of it, and any records still in `program` (interp/run_loop.cpp).
    void runProgram();

    char* cursor = nullptr;
    int32_t lineNumber = 0;
    NodeList* targetList = nullptr;
    NodeList program;
    DayRules rules;

    // Subroutines active now (GOSUB depth) and the parser's body depth.
    int32_t runDepth = 0;
    int32_t parseDepth = 0;
    // Told of what the parser reads, for the companion tools; none in the
    // interpreter.
    ParseObserver* observer = nullptr;
    // Told of every message a running program prints, with its line; none
    // in the interpreter.
    RunErrorObserver* runErrorObserver = nullptr;
    // For a run that is watched: told of the preprocessing of the load, and
    // of where each instruction loaded stands, and of every step of the
    // run; none in the interpreter.
    PreprocessObserver* preprocessObserver = nullptr;
    InstructionPlaces* instructionPlaces = nullptr;
    RunObserver* runObserver = nullptr;
};

extern Interpreter interpreter;

// Other rules in force for as long as it lives; the interpreter's own come
// back when it ends.
class RulesInForce {
public:
    explicit RulesInForce(const DayRules& rules) : saved(interpreter.rules) {
        interpreter.rules = rules;
    }
    ~RulesInForce() { interpreter.rules = saved; }
    RulesInForce(const RulesInForce&) = delete;
    RulesInForce& operator=(const RulesInForce&) = delete;

private:
    DayRules saved;
};

#pragma once

#include <cstdint>

#include "app/instruction_type.h"
#include "core/node_list.h"
#include "core/text_node.h"
#include "interp/line_index.h"
#include "interp/operand_text.h"
#include "interp/run_table.h"

class Instruction;
class Operand;
class ParseObserver;
class RunErrorObserver;

// The process-wide interpreter state: the parser's position, the line number
// and target list that new instructions take, the program, the day's rules,
// and the run loop's position. The loader, the parser, the day's rules and
// the run loop are all operations of this one record.
class Interpreter {
public:
    Interpreter() = default;
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Day's rules (day/daily_rules.cpp).
    void drawDailyRules();
    void drawTypeGroup(const int32_t* members, int32_t memberCount);
    void printDailyReport() const;

    // Loading (app/loader.cpp).
    bool loadProgram(const char* sourcePath);
    bool parseProgramText(char* text);
    bool parseLine(char* line);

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
    bool parseJump();
    bool parseIf();
    bool parseLoop();
    bool parseArithmetic();
    bool parseInputOutput();
    bool parseDeclaration();

    // Run loop (interp/run_loop.cpp).
    void runFrom(Instruction* start);
    void runProgram();
    Instruction* findInstructionByLine(const Operand& operand);

    Instruction* current = nullptr;
    char* cursor = nullptr;
    int32_t lineNumber = 0;
    NodeList* targetList = nullptr;
    NodeList program;
    int32_t minNameLength = -1;
    int32_t maxNameLength = -1;
    int8_t lowNameChar = 0;
    int8_t highNameChar = 0;
    int32_t countedChar = 0;
    int32_t countResidue = 0;
    int32_t countModulus = 0;
    uint8_t allowed[kInstructionTypeCount] = {};

    // Built once when the program starts running, so GOTO and GOSUB find
    // their line without walking the program.
    LineIndex lineIndex;
    // The program as the run loop goes through it, while it runs.
    RunTable runTable;
    // Nested run loops active now (GOSUB depth) and the parser's body depth.
    int32_t runDepth = 0;
    int32_t parseDepth = 0;
    // Told of what the parser reads, for the companion tools; none in the
    // interpreter.
    ParseObserver* observer = nullptr;
    // Told of every message a running program prints, with its line; none
    // in the interpreter.
    RunErrorObserver* runErrorObserver = nullptr;
};

extern Interpreter interpreter;

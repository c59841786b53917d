#pragma once

// Every text the interpreter prints, for the tools to quote and recognise
// as well. The texts are the language's own, spelling and all; nearly none
// ends with a line break, so consecutive messages run together.
namespace messages {

constexpr char kUsage[] = "USAGE: GLOMMERAX <Sourcecode>|HELP";
// The argument that asks for the report, in any letter case.
constexpr char kHelpArgument[] = "HELP";
// Follows every failed load, with the path after it.
constexpr char kUnableToReadFile[] = "UNABLE TO READ FILE ";
constexpr char kOutOfMemory[] = "ERROR, OUT OF MEMORY";

// The HELP report, a line each.
constexpr char kReportTypes[] = "VALID GLOMMERAX INSTRUCTIONS FOR TODAY:\n";
constexpr char kReportType[] = "- %s\n";
constexpr char kReportNames[] = "RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n";
constexpr char kReportMinimum[] = "NAMES MUST BE AT LEAST %d CHARS LONG\n";
constexpr char kReportMaximum[] = "NAMES MUST BE LESS THAN %d CHARS LONG\n";
constexpr char kReportRange[] =
    "IDENTIFIER CHARACTERS MUST BE IN ASCII RANGE %d .. %d ('%c' .. '%c')\n";
constexpr char kReportCount[] =
    "CHARACTER %d ('%c') MUST BE USED %d TIMES MODULO %d PER IDENTIFIER\n";

#define PREPROCESSOR_ERROR "*** ERROR, "
// What every message of the preprocessor begins with.
constexpr char kPreprocessorError[] = PREPROCESSOR_ERROR;
constexpr char kCannotOpenOutput[] = PREPROCESSOR_ERROR "unable to open file %s for writing";
constexpr char kCannotWriteOutput[] = PREPROCESSOR_ERROR "unable to write file %s";
constexpr char kCannotRead[] = PREPROCESSOR_ERROR "unable to open file %s for reading";
constexpr char kOutputTooLarge[] =
    PREPROCESSOR_ERROR "the preprocessed program is larger than %ld bytes";
constexpr char kStillExpands[] = PREPROCESSOR_ERROR "line %ld still expands after %ld passes.";
constexpr char kUnknownDirective[] =
    PREPROCESSOR_ERROR "unknown preprocessor directive \"%s\" in line %ld.";
constexpr char kBadMacro[] = PREPROCESSOR_ERROR "invalid syntax for macro %s";
constexpr char kBadCondition[] =
    PREPROCESSOR_ERROR "invalid syntax for conditional compilation statement %s";
constexpr char kIncludePathTooLong[] = PREPROCESSOR_ERROR "include path too long in line %ld.";
constexpr char kIncludesTooDeep[] =
    PREPROCESSOR_ERROR "includes nest deeper than %ld levels in line %ld.";
constexpr char kIncludeOutOfMemory[] = PREPROCESSOR_ERROR "out of memory in line %ld.";
constexpr char kLineGrowsTooLong[] = PREPROCESSOR_ERROR "line %ld grows too long.";
// The one preprocessor failure that does not end the run: the call is dropped.
constexpr char kMissingArgument[] = PREPROCESSOR_ERROR "not enough arguments for macro %s";
#undef PREPROCESSOR_ERROR

#define LOAD_ERROR "ERROR, "
// What the messages of the load begin with, but for the line message.
constexpr char kLoadError[] = LOAD_ERROR;
constexpr char kProgramTooLarge[] = LOAD_ERROR "the preprocessed program is larger than %ld bytes";
constexpr char kBodiesTooDeep[] = LOAD_ERROR "instructions are nested too deeply.";
constexpr char kNotAllowedToday[] = LOAD_ERROR "instructions of type %s are not allowed today.";
constexpr char kNameTooShort[] =
    LOAD_ERROR "\"%s\" is not a valid name; identifiers must be at least %d characters long.";
constexpr char kNameTooLong[] =
    LOAD_ERROR "\"%s\" is not a valid name; identifiers must be at less than %d characters long.";
constexpr char kNameOutOfRange[] =
    LOAD_ERROR "\"%s\" is not a valid name; characters must be in ASCII range %d-%d.";
constexpr char kNameMiscounted[] =
    LOAD_ERROR "\"%s\" is not a valid name; names must contain '%c' %d times modulo %d.";
#undef LOAD_ERROR
// The line that did not parse, with its number and what the parser saw of it.
constexpr char kLineNotUnderstood[] =
    "ERROR in line %ld : user lacks knowledge, probably\n>> \"%s\"";

// A running program's failures.
constexpr char kArithmeticTarget[] =
    "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kNandTarget[] = "ERROR, NAND INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kReadTarget[] = "ERROR, READ INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kDivisionByZero[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";
constexpr char kModuloZero[] = "HEY, MODULO ZERO IS A VERY BAD IDEA";
constexpr char kSubroutinesTooDeep[] = "ERROR, SUBROUTINES NESTED TOO DEEPLY";

}  // namespace messages

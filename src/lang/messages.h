#pragma once

// Every text the interpreter prints, for the tools to quote and recognise
// as well. The texts are the language's own, spelling and all; nearly none
// ends with a line break, so consecutive messages run together.
namespace messages {

inline constexpr char kUsage[] = "USAGE: GLOMMERAX <Sourcecode>|HELP";
// The argument that asks for the report, in any letter case.
inline constexpr char kHelpArgument[] = "HELP";
// Follows every failed load, with the path after it.
inline constexpr char kUnableToReadFile[] = "UNABLE TO READ FILE ";
inline constexpr char kOutOfMemory[] = "ERROR, OUT OF MEMORY";

// The HELP report, a line each.
inline constexpr char kReportTypes[] = "VALID GLOMMERAX INSTRUCTIONS FOR TODAY:\n";
inline constexpr char kReportType[] = "- %s\n";
inline constexpr char kReportNames[] = "RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n";
inline constexpr char kReportMinimum[] = "NAMES MUST BE AT LEAST %d CHARS LONG\n";
inline constexpr char kReportMaximum[] = "NAMES MUST BE LESS THAN %d CHARS LONG\n";
inline constexpr char kReportRange[] =
    "IDENTIFIER CHARACTERS MUST BE IN ASCII RANGE %d .. %d ('%c' .. '%c')\n";
inline constexpr char kReportCount[] =
    "CHARACTER %d ('%c') MUST BE USED %d TIMES MODULO %d PER IDENTIFIER\n";

#define GLOMMERAX_PREPROCESSOR_ERROR "*** ERROR, "
// What every message of the preprocessor begins with.
inline constexpr char kPreprocessorError[] = GLOMMERAX_PREPROCESSOR_ERROR;
inline constexpr char kCannotOpenOutput[] =
    GLOMMERAX_PREPROCESSOR_ERROR "unable to open file %s for writing";
inline constexpr char kCannotWriteOutput[] = GLOMMERAX_PREPROCESSOR_ERROR "unable to write file %s";
inline constexpr char kCannotRead[] = GLOMMERAX_PREPROCESSOR_ERROR "unable to open file %s for reading";
inline constexpr char kOutputTooLarge[] =
    GLOMMERAX_PREPROCESSOR_ERROR "the preprocessed program is larger than %ld bytes";
inline constexpr char kStillExpands[] =
    GLOMMERAX_PREPROCESSOR_ERROR "line %ld still expands after %ld passes.";
inline constexpr char kUnknownDirective[] =
    GLOMMERAX_PREPROCESSOR_ERROR "unknown preprocessor directive \"%s\" in line %ld.";
inline constexpr char kBadMacro[] = GLOMMERAX_PREPROCESSOR_ERROR "invalid syntax for macro %s";
inline constexpr char kBadCondition[] =
    GLOMMERAX_PREPROCESSOR_ERROR "invalid syntax for conditional compilation statement %s";
inline constexpr char kIncludePathTooLong[] =
    GLOMMERAX_PREPROCESSOR_ERROR "include path too long in line %ld.";
inline constexpr char kIncludesTooDeep[] =
    GLOMMERAX_PREPROCESSOR_ERROR "includes nest deeper than %ld levels in line %ld.";
inline constexpr char kIncludeOutOfMemory[] =
    GLOMMERAX_PREPROCESSOR_ERROR "out of memory in line %ld.";
inline constexpr char kLineGrowsTooLong[] = GLOMMERAX_PREPROCESSOR_ERROR "line %ld grows too long.";
// The one preprocessor failure that does not end the run: the call is dropped.
inline constexpr char kMissingArgument[] =
    GLOMMERAX_PREPROCESSOR_ERROR "not enough arguments for macro %s";
#undef GLOMMERAX_PREPROCESSOR_ERROR

#define GLOMMERAX_LOAD_ERROR "ERROR, "
// What the messages of the load begin with, but for the line message.
inline constexpr char kLoadError[] = GLOMMERAX_LOAD_ERROR;
inline constexpr char kProgramTooLarge[] =
    GLOMMERAX_LOAD_ERROR "the preprocessed program is larger than %ld bytes";
inline constexpr char kBodiesTooDeep[] = GLOMMERAX_LOAD_ERROR "instructions are nested too deeply.";
inline constexpr char kNotAllowedToday[] =
    GLOMMERAX_LOAD_ERROR "instructions of type %s are not allowed today.";
inline constexpr char kNameTooShort[] = GLOMMERAX_LOAD_ERROR
    "\"%s\" is not a valid name; identifiers must be at least %d characters long.";
inline constexpr char kNameTooLong[] = GLOMMERAX_LOAD_ERROR
    "\"%s\" is not a valid name; identifiers must be at less than %d characters long.";
inline constexpr char kNameOutOfRange[] =
    GLOMMERAX_LOAD_ERROR "\"%s\" is not a valid name; characters must be in ASCII range %d-%d.";
inline constexpr char kNameMiscounted[] =
    GLOMMERAX_LOAD_ERROR "\"%s\" is not a valid name; names must contain '%c' %d times modulo %d.";
#undef GLOMMERAX_LOAD_ERROR
// The line that did not parse, with its number and what the parser saw of it.
inline constexpr char kLineNotUnderstood[] =
    "ERROR in line %ld : user lacks knowledge, probably\n>> \"%s\"";

// A running program's failures.
inline constexpr char kArithmeticTarget[] =
    "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
inline constexpr char kNandTarget[] = "ERROR, NAND INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
inline constexpr char kReadTarget[] = "ERROR, READ INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
inline constexpr char kDivisionByZero[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";
inline constexpr char kModuloZero[] = "HEY, MODULO ZERO IS A VERY BAD IDEA";
inline constexpr char kSubroutinesTooDeep[] = "ERROR, SUBROUTINES NESTED TOO DEEPLY";

}  // namespace messages

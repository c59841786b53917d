// The words of GLOMMERAX that the playground highlights as keywords: every
// keyword of the instruction grammar, in its order. The label word LINE is
// highlighted with its label, and HELP is an argument of the interpreter,
// not a word of a program.
export const kKeywords = [
    "STOP", "RETURN", "GOTO", "GOSUB", "IF", "THEN", "ELSE", "UNLESS", "PROVIDED", "WHILE", "DO",
    "REPEAT", "UNTIL", "ADD", "TO", "SUB", "FROM", "MOD", "BY", "DIV", "MUL", "WITH", "NAND", "COPY",
    "READ", "WRITE", "CHAR", "INTEGER", "DECLARE", "AS", "CELL", "INDIRECT",
];

/*
 * Runs the interpreter on the command line under the local date.
 */
#include "driver/process.h"

int main(int argc, char** argv) { return runProcess(argc, argv, localDate()); }

/*
 * Turns a call into one run of the test binary, passing the date through the child's environment
 * and leaving every field it does not name at its ProcessRun default.
 */
#include "support/blackbox.h"

ProcessResult runInterpreter(const std::vector<std::string>& arguments, const std::string& date,
                             const std::string& workingDirectory,
                             const std::string& standardInput) {
    ProcessRun run;
    run.executable = testBinary();
    run.arguments = arguments;
    run.workingDirectory = workingDirectory;
    run.environment.emplace_back("GLOMMERAX_TEST_DATE", date);
    run.standardInput = standardInput;
    return runProcessAndWait(run);
}

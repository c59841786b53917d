#pragma once

#include <string>
#include <vector>

#include "support/process_runner.h"

// Runs the test build of the interpreter on a fixed date in a working folder.
ProcessResult runInterpreter(const std::vector<std::string>& arguments, const std::string& date,
                             const std::string& workingDirectory,
                             const std::string& standardInput = "");

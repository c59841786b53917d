#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Ends the test process with a reason when the machine leaves the tests no
// sound ground to stand on. It exits with a failure instead of marking tests
// skipped or failed one by one: CTest counts a test whose output reports a
// skip as skipped, whatever its exit status.
[[noreturn]] inline void stopTheTests(const std::string& what, const std::string& why) {
    std::fflush(stdout);
    std::fprintf(stderr, "tests: %s: %s\n", what.c_str(), why.c_str());
    std::exit(1);
}

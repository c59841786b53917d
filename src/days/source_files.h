#pragma once

#include <string>

// What glommerax-days looks at in the source's folder before it judges any
// day: only what the system tells of it, so that nothing reads the source
// but its one reading.

// Empty when the interpreter can write the preprocessed file SOURCE,opp
// beside the source, as its load must; else a warning that says it cannot.
std::string warningOnTheSourceFolder(const char* sourcePath);

#pragma once

#include <string>

// What glommerax-days looks at in the source's folder before it judges any
// day: it reads the source, and only reads.

// Empty when the source can be read; else why not, as the system says it.
std::string whySourceIsUnreadable(const char* sourcePath);

// Empty when the interpreter can write the preprocessed file SOURCE,opp
// beside the source, as its load must; else a warning that says it cannot.
std::string warningOnTheSourceFolder(const char* sourcePath);

#pragma once

#include <string>

#include "check/diagnostic.h"

// A diagnostic as a report on a terminal shows it, the way compilers do:
// the line formatDiagnostic gives, then the line of the source it stands at
// and a caret under its column. In colour when asked: the place and the
// message bold, the severity and the caret in a colour of their own.
enum class Colour { Off, On };
std::string formatWithSource(const Diagnostic& diagnostic, Colour colour);

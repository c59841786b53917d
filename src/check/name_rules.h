#pragma once

#include <string>
#include <vector>

struct DayRules;

// Every identifier rule drawn into `rules` that the name breaks, each as a
// short lower-case clause; empty when the name passes. The interpreter
// names only the first rule a name breaks; this names them all.
std::vector<std::string> rulesBrokenBy(const DayRules& rules, const std::string& name);

// A byte as a program reader sees it: 'x', or its number when it is no
// printable character.
std::string shownByte(unsigned char byte);

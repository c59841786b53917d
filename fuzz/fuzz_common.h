#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared by the fuzz targets: a quiet console, the process-wide state put
// back after every input, and the daily rules chosen by the input.
namespace fuzz_support {

// Output is collected and thrown away; input comes from the given text.
void beginRun(const std::string& standardInput);
void endRun();

// Draws the rules of a date picked by two bytes of the input (any day of
// 2000 to 2009), so that inputs explore many days' rules.
void useRulesPickedBy(uint8_t high, uint8_t low);

// A fresh working folder for files the input writes; entered with chdir.
const std::string& workFolder();

}  // namespace fuzz_support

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

// Draws the rules of the date picked by two bytes of the input: that many
// days after 1970-01-01 (up to June 2149), so that inputs explore many days'
// rules and a seed can name the very day its program was written for.
void useRulesPickedBy(uint8_t high, uint8_t low);

// A fresh working folder for files the input writes; entered with chdir.
const std::string& workFolder();

}  // namespace fuzz_support

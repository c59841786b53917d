#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interp/cells.h"
#include "program_builder.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

// Every test starts from no program, no names, all cells 0 and every type
// allowed, and leaves the same behind.
class InterpreterFixture {
protected:
    static void setCell(int32_t number, int32_t value) { *cells.at(number) = value; }

    // Runs the program as the process entry does and answers what it printed.
    static std::string outputOf(const std::vector<program_builder::Step>& steps) {
        CapturedOutput output;
        program_builder::buildProgram(steps);
        interpreter.runProgram();
        return output.take();
    }

    // The same run with every instruction left to the general handlers, as
    // the test build's GLOMMERAX_TEST_TIER=general makes it.
    static std::string generalOutputOf(const std::vector<program_builder::Step>& steps) {
        interpreter.generalHandlersOnly = true;
        std::string printed = outputOf(steps);
        interpreter.generalHandlersOnly = false;
        return printed;
    }
};

class InterpreterTest : public ::testing::Test, protected InterpreterFixture {
protected:
    void SetUp() override { resetInterpreterState(); }
    void TearDown() override { resetInterpreterState(); }
};

template <typename Param>
class InterpreterTestWithParam : public ::testing::TestWithParam<Param>,
                                 protected InterpreterFixture {
protected:
    void SetUp() override { resetInterpreterState(); }
    void TearDown() override { resetInterpreterState(); }
};

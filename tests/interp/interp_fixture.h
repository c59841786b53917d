#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "interp/cells.h"
#include "interp/run_observer.h"
#include "lang/instruction_type.h"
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

    // Runs the instruction as a program of its own and answers whether the
    // run went on after it: false when the instruction ended the run, as
    // STOP, RETURN and every failure do. A marker behind it tells.
    static bool runGoesOnAfter(const program_builder::Step& step) {
        using namespace program_builder;
        buildProgram({step, op(kCopy, lit(1), cell(kGoesOnCell))});
        interpreter.runProgram();
        interpreter.program.deleteAll();
        bool wentOn = cells.read(kGoesOnCell) == 1;
        setCell(kGoesOnCell, 0);
        return wentOn;
    }

    // A cell no test looks at.
    static constexpr int32_t kGoesOnCell = INT_MIN;

    // The same through the loop that an observer watches, which must do
    // exactly what the plain one does; it answers the observer's count of
    // entries begun too.
    static std::string watchedOutputOf(const std::vector<program_builder::Step>& steps,
                                       long* entriesBegun = nullptr) {
        struct Counter : RunObserver {
            void entryBegins(uint32_t) override { ++begun; }
            void cellWritten(int32_t) override {}
            void nameBound(const Operand&, const Operand&) override {}
            void wentTo(uint32_t) override {}
            void runEnded() override {}
            long begun = 0;
        } counter;
        interpreter.runObserver = &counter;
        std::string printed = outputOf(steps);
        interpreter.runObserver = nullptr;
        if (entriesBegun != nullptr) *entriesBegun = counter.begun;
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

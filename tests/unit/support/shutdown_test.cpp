/*
 * Tests the shutdown chain: handlers run last registered first, and a second run does nothing.
 * ExitProgram runs the chain before ending with its code. A handler that itself calls ExitProgram
 * ends the process with its own code without starting the chain over. The death tests register
 * inside the child process, so their handlers never reach the other tests.
 */
#include "support/shutdown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
// Records the order in which the handlers ran.
std::string ran;
void First() { ran += "1"; }
void Second() { ran += "2"; }
void Third() { ran += "3"; }

void PrintA() { fputs("A", stderr); }
void PrintBThenExit() {
    fputs("B", stderr);
    ExitProgram(5);
}
}  // namespace

TEST(Shutdown, HandlersRunLastRegisteredFirstAndOnlyOnce) {
    ran.clear();
    RegisterShutdownHandler(First);
    RegisterShutdownHandler(Second);
    RegisterShutdownHandler(Third);
    RunShutdownHandlers();
    RunShutdownHandlers();
    EXPECT_EQ("321", ran);
}

TEST(ShutdownDeathTest, ExitProgramRunsTheChainThenEndsWithTheCode) {
    EXPECT_EXIT(
        {
            RegisterShutdownHandler(PrintA);
            ExitProgram(3);
        },
        ::testing::ExitedWithCode(3), "^A$");
}

// PrintBThenExit runs first, prints "B" and calls ExitProgram(5); "A" then still prints once,
// giving "BA" and code 5.
TEST(ShutdownDeathTest, HandlerThatExitsDoesNotRepeatTheChain) {
    EXPECT_EXIT(
        {
            RegisterShutdownHandler(PrintA);
            RegisterShutdownHandler(PrintBThenExit);
            ExitProgram(0);
        },
        ::testing::ExitedWithCode(5), "^BA$");
}

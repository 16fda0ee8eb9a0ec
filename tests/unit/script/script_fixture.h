// Runs interpreter passes over script bytes held in the test, starting each
// test from the empty state that the installer has before start-up.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "script/interpreter.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"

inline void InterpretBytes(ScriptPass pass, const std::string& bytes) {
    MemorySource source{bytes.data(), bytes.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    InterpretScriptLines(pass, reader);
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupScript = SetupScriptRecord();
        SetupVariables = SetupVariablesRecord();
        PathLogValues = PathLogValuesRecord();
    }
};

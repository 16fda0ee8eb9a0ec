// The failures of the current install run: each becomes an "ERROR: " line on
// the copying page (the first few per step, then a count), and together they
// decide the run's last line and the program's exit code.
#pragma once

#include <cstdint>

#include "support/text.h"

void ResetRunFailures();
// Reports what failed with the system's text for code (0: no reason known).
void ReportRunFailure(const Text& what, uint32_t code);
// A folder that CreateDirectoryPath could not make.
void ReportFolderFailure(const Text& folder, uint32_t code);
// Sums up the step's unlisted failures, if any.
void EndFailureStep();
// The run's last line: the success sentence only when nothing failed.
Text RunFinalLine();
// True when the last install run had at least one failure (exit code 1 then).
bool InstallFailed();

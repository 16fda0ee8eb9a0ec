// What the copy step reported, as the native stand-in for the progress
// service recorded it.
#pragma once

#include <cstdint>

#include "support/text.h"

struct ProgressRecord {
    int ticks = 0;
    uint64_t total = 0;     // the last ReportCopyTotal
    uint64_t copied = 0;    // the last ReportCopyBytes
    bool copiedNow = false;  // whether that one was reported at once
    Text page;  // the status lines, as the window's page would get them
};

extern ProgressRecord Reported;

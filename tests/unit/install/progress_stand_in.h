// What the copy step reported, as the native stand-in for the progress
// service recorded it.
#pragma once

#include <cstdint>

struct ProgressRecord {
    int ticks = 0;
    uint64_t total = 0;     // the last ReportCopyTotal
    uint64_t copied = 0;    // the last ReportCopyBytes
    bool copiedNow = false;  // whether that one was reported at once
};

extern ProgressRecord Reported;

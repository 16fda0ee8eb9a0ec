// The walk over the "[Files]" entries that decides, file by file, what the copy
// step does. The byte total shown by the progress bar and the copy itself
// follow the same walk, so that they cannot disagree on a rule.
#pragma once

#include <cstdint>

#include "install/payload_toc.h"
#include "script/setup_script.h"
#include "support/text.h"

enum class CopyStepKind {
    Copy,     // from (a package file) to its destination, replacing what is there
    BackUp,   // from (a kept destination file) to its first free backup name
    Missing,  // a named package file that the search did not find
    Passed,   // a found item (from, with its attributes in code) that is skipped or excluded
};

struct CopyStep {
    CopyStepKind kind;
    Text from;  // Missing: the search pattern
    Text to;
    uint64_t size;  // the bytes that the step copies
    uint32_t code;  // Missing: the search's error code
    uint32_t time;  // Copy and BackUp: the last-write time the copy keeps (FAT date << 16 | time)
    int32_t item = -1;  // Copy from the package's payload: the item of its table
};

using CopyStepSink = void (*)(const CopyStep& step, void* context);

// Hands every step of pass 2 to sink in table order, each decided when it is
// reached, so that a decision sees what the steps before it did. With a
// payload the package's files are searched in its table, not in sourceFolder,
// by the same rules; the steps' texts name them below sourceFolder all the same.
void WalkCopySteps(const FileEntry* table, int32_t count, const Text& sourceFolder, CopyStepSink sink, void* context,
                   const PayloadToc* payload = nullptr);

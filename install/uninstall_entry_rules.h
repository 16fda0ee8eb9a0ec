// The values of the uninstall entry, decided from the script and the run's
// facts: the four that the next installation reads back, and those that the
// list of installed programs and deployment systems read. Window-free.
#pragma once

#include <cstdint>

#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/text.h"

struct UninstallEntryFacts {
    Text n, u;             // as written in "[AppName]"
    Text o, a;             // expanded: the uninstaller's folder, the destination
    Text lastIconPath;     // the program folder as finally chosen
    const FileEntry* files = nullptr;
    int32_t fileCount = 0;
    VersionInfo version;
    uint64_t bytesWritten = 0;  // of the files the install wrote
};

struct EntryValue {
    const char* name = "";
    bool isDword = false;
    Text text;
    uint32_t number = 0;
};

constexpr int kMostEntryValues = 13;

struct UninstallEntryValues {
    Text key;  // below HKEY_LOCAL_MACHINE
    EntryValue values[kMostEntryValues];
    int count = 0;
};

// The facts of the records as the install run leaves them.
UninstallEntryFacts EntryFactsFor(const SetupScriptRecord& script, const SetupVariablesRecord& variables,
                                  const PathLogValuesRecord& paths, uint64_t bytesWritten);
// Every value in the order it is written; [Version] values only when set.
UninstallEntryValues UninstallEntryValuesFor(const UninstallEntryFacts& facts);
// The "UninstallString" value; o is the expanded uninstaller folder.
Text UninstallCommand(const Text& o, const Text& n, const Text& u);
// The parent folder of the destination, as the next installation reads it back.
Text LastInstallPath(const Text& destination);
// The silent removal as one command line: the quoted uninstaller, /S and the
// quoted name of its log, so that it also works pasted into a prompt.
Text QuietUninstallCommand(const Text& o, const Text& n);
// The first single .exe that "[Files]" installs, else the uninstaller.
Text DisplayIconPath(const FileEntry* files, int32_t count, const Text& o);
// Kilobytes, rounded up, as "EstimatedSize" counts them.
uint32_t SizeInKilobytes(uint64_t bytes);

// Files that another installation still names stay: two products may install
// the same file into a shared folder, and the last one to go removes it.
// The paths of the other installations' records (their files and backups),
// one spelling each, sorted so that every file of a large removal is looked
// up quickly.
#pragma once

#include <cstdint>

#include "uninstall_data/install_record.h"
#include "support/text.h"

struct NamedPaths {
    // The paths, canonical and upper-case, "\n" after each; a proven record's
    // with a tab and the file's stamp (FileStampText) before it.
    Text all;
    int32_t* starts = nullptr;  // where each begins in all
    int32_t count = 0;
    int32_t capacity = 0;
    bool sorted = true;

    NamedPaths() = default;
    NamedPaths(const NamedPaths&) = delete;
    NamedPaths& operator=(const NamedPaths&) = delete;
    ~NamedPaths();
};
// Adds the files and backups another record names. proven: the record's
// bytes are the ones its entry's digest vouches for, so the size and time it
// gives each file tell another installation's file from one the user changed.
void AddNamedPaths(NamedPaths& named, const InstallRecord& other, bool proven = false);
// True when a record added names the file at path (any spelling).
bool IsNamedElsewhere(NamedPaths& named, const Text& path);
// True when a proven record added gives the file at path this size and UTC time.
bool IsWrittenElsewhere(NamedPaths& named, const Text& path, uint64_t size, uint32_t utcTime);

// The ~o folder an uninstall entry's UninstallString runs this engine's
// uninstaller from ("<folder>\Vazararo.exe", quoted or bare, with or without
// an argument), "\"-terminated; empty for an entry of another program.
Text UninstallerFolderOfEntry(const Text& uninstallString);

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
    Text all;                  // the paths, canonical and upper-case, "\n" after each
    int32_t* starts = nullptr;  // where each begins in all
    int32_t count = 0;
    int32_t capacity = 0;
    bool sorted = true;

    NamedPaths() = default;
    NamedPaths(const NamedPaths&) = delete;
    NamedPaths& operator=(const NamedPaths&) = delete;
    ~NamedPaths();
};
// Adds the files and backups another record names.
void AddNamedPaths(NamedPaths& named, const InstallRecord& other);
// True when a record added names the file at path (any spelling).
bool IsNamedElsewhere(NamedPaths& named, const Text& path);

// The ~o folder an uninstall entry's UninstallString runs this engine's
// uninstaller from ("<folder>\Vazararo.exe", quoted or bare, with or without
// an argument), "\"-terminated; empty for an entry of another program.
Text UninstallerFolderOfEntry(const Text& uninstallString);

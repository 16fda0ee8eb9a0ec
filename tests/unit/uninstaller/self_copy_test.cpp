// The copy's last step, once the original has ended: the original's file and
// folder go; what cannot go now waits for the next restart, and its folder
// with it, since that folder can only go after it. A folder that still holds
// another program's file stays.
#include "uninstaller/self_copy.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "scratch_folder.h"

namespace {

// The deletions waiting for the restart, one name a line, as the system keeps them.
std::string WaitingForRestart() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return "";
    DWORD size = 0;
    std::string names;
    if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        names.resize(size);
        RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&names[0]), &size);
        names.resize(size);
    }
    RegCloseKey(key);
    for (char& c : names)
        if (c == '\0') c = '\n';
    return names;
}

bool Names(const std::string& waiting, const std::string& path) {
    return waiting.find(path + "\n") != std::string::npos;
}

}  // namespace

TEST(EndAsCopy, WhatCannotGoNowWaitsForTheRestartWithItsFolder) {
    const struct {
        const char* name;
        bool originalHeld;   // as a scanner may hold an ended program's file
        bool otherFile;      // another program's file in the same folder
        int32_t left;
        bool folderWaits;
    } cases[] = {
        {"both go", false, false, 0, false},
        {"the original is held", true, false, 2, true},
        {"the folder holds another program's file", false, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = ScratchFolder(std::string("ended-") + (c.originalHeld ? "held" : "free") +
                                                 (c.otherFile ? "-shared" : ""));
        const std::string original = folder + "\\Vazararo.exe";
        WriteFileText(original, "the original");
        if (c.otherFile) WriteFileText(folder + "\\other.dll", "another program's");
        HANDLE held = c.originalHeld ? CreateFileA(original.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                     : INVALID_HANDLE_VALUE;
        ASSERT_EQ(held != INVALID_HANDLE_VALUE, c.originalHeld);
        SelfCopyLink link;  // no original process to wait for, no pipe to hand the code to
        link.original = original.c_str();
        const int32_t left = EndAsCopy(link, 0, Text((original + "\n" + folder + "\\\n").c_str()));
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(left, c.left);
        const std::string waiting = WaitingForRestart();
        EXPECT_EQ(Names(waiting, original), c.originalHeld) << waiting;
        EXPECT_EQ(Names(waiting, folder), c.folderWaits) << waiting;
        EXPECT_EQ(FolderExists(folder), c.originalHeld || c.otherFile);
        EXPECT_EQ(FileExists(original), c.originalHeld);
    }
}

// Test hooks of the POSIX stand-in for the platform boundary.
//
// The native build exists to unit-test the window-free logic under sanitizers,
// not to run the installer on Linux. So the stand-in is deliberately small:
// files are real (POSIX calls, "\" mapped to "/", names beginning with "." are
// reported hidden as Wine does, a plain file with the sticky bit is reported
// system), while the registry, special folders, INI files, shell links,
// program starts and message boxes live in memory, where a test can set them
// up and inspect what the code did. Everything that only Windows can answer
// truthfully (registry types, real .lnk files, profile files) is tested in the
// Windows build under Wine instead.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// Files: reports the plain file at name as a system file from now on.
bool PlatFakeMakeSystem(const char* name);
// Every search then fails with code, as a folder the user may not list does;
// 0: searches answer again.
void PlatFakeFailSearches(PlatError code);
// Searches then also match as through the short names Windows keeps: a
// pattern whose extension has three letters finds a name whose extension
// begins with them ("*.uns" finds "x.unsafe", short name "X~1.UNS").
void PlatFakeShortNames(bool on);
// Deleting the file at name then fails as a file another program holds open
// does on Windows (32); nullptr: deletes succeed again.
void PlatFakeHoldOpen(const char* name);

// Registry: starts empty; values are stored with PlatRegSetString.
// Clearing also stops failing and makes the machine a 32-bit one again.
void PlatFakeRegistryClear();
// 64-bit Windows (off at first): the machine's keys then have two views, the
// 32-bit one and the 64-bit one that PlatUseNativeView(true) reads and writes.
void PlatFakeWindows64(bool on);
// True when the calls now see the 64-bit views.
bool PlatFakeNativeViewOn();
void PlatFakeFailRegistryWrites(PlatError code);  // 0: writes succeed again

// Special folders: none until set; an empty path removes the folder, which the
// shell then answers with E_FAIL as Wine does.
void PlatFakeSpecialFolder(int csidl, const char* path);

// Shell links and program starts, recorded in call order.
struct PlatFakeLink {
    const char* linkFile;
    const char* target;
    const char* workingDir;
    const char* arguments;  // nullptr: none
};
void PlatFakeShellClear();                 // forgets links and starts, stops failing
void PlatFakeFailShellLinks(bool fail);    // PlatSaveShellLink then returns an error
size_t PlatFakeLinkCount();
PlatFakeLink PlatFakeLinkAt(size_t index);
size_t PlatFakeStartCount();
const char* PlatFakeStartAt(size_t index);  // "file|parameters|directory"

// INI files: in memory, keyed by file name; writes can be made to fail.
void PlatFakeProfileClear();
void PlatFakeFailProfileWrites(bool fail);

// Windows: classes that "exist", and message boxes shown.
void PlatFakeWindowClass(const char* className);  // nullptr: none exists
size_t PlatFakeMessageBoxCount();
const char* PlatFakeLastMessageBox();  // "caption|text"
uint32_t PlatFakeLastMessageBoxFlags();
bool PlatFakeLastMessageBoxOwned();    // owned by the topmost window
void PlatFakeMessageBoxClear();

// Removal: deletions scheduled for the next start of the system and programs
// run to their end, recorded in call order; nothing is carried out.
void PlatFakeRemovalClear();
size_t PlatFakeRestartCount();
const char* PlatFakeRestartAt(size_t index);  // the name as given
size_t PlatFakeRunCount();
const char* PlatFakeRunAt(size_t index);  // "file|parameters|directory"

// Runs that can be rolled back: the file at name is then held against
// replacing (probing it and moving it answer 32); nullptr: none is. Each
// Retry/Cancel question is answered Retry times times, then Cancel.
void PlatFakeHoldAgainstReplace(const char* name);
void PlatFakeAnswerRetry(int times);
size_t PlatFakeQuestionCount();
const char* PlatFakeLastQuestion();  // "caption|text"

// The boundary between the window-free subsystems (support, script, install)
// and the operating system. platform/win32 implements it with the ANSI Win32
// calls that the installer is specified against; platform/posix is a small
// stand-in that lets the same logic build and be unit-tested on Linux.
// No Windows header is included here: handles are opaque, codes are plain ints.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Files and search -------------------------------------------------------

// Attribute bits, as the platform reports them.
enum : uint32_t {
    kAttrReadOnly = 1,
    kAttrHidden = 2,
    kAttrSystem = 4,
    kAttrVolume = 8,
    kAttrDirectory = 16,
    kAttrArchive = 32,
};
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// Platform error codes the logic looks at.
enum : uint32_t {
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrNoMoreFiles = 18,
    kErrSharingViolation = 32,
};

// One entry of a platform search (the part of WIN32_FIND_DATAA the installer uses).
struct PlatFindData {
    uint32_t attributes;
    uint32_t sizeLow;
    uint32_t sizeHigh;
    int32_t dosDateTime;   // last write, local time, FAT date << 16 | FAT time
    char name[260];        // long name, NUL-terminated
};

using PlatSearch = void*;   // nullptr: no search open
PlatSearch PlatFindFirst(const char* pattern, PlatFindData* data);  // nullptr + PlatLastError() on failure
bool PlatFindNext(PlatSearch search, PlatFindData* data);           // false + PlatLastError() at the end
void PlatFindClose(PlatSearch search);
uint32_t PlatLastError();
// The system's text for an error code, without trailing line breaks; never fails.
size_t PlatErrorText(uint32_t code, char* buffer, size_t size);

uint32_t PlatGetFileAttributes(const char* name);  // kInvalidAttributes on failure
bool PlatCreateDirectory(const char* name);
bool PlatCopyFile(const char* from, const char* to, bool failIfExists);
bool PlatDeleteFile(const char* name);
// Current, Windows and System folders into buffer; return length, 0 on failure
// (buffer then holds an empty string).
size_t PlatCurrentDirectory(char* buffer, size_t size);
size_t PlatWindowsDirectory(char* buffer, size_t size);
size_t PlatSystemDirectory(char* buffer, size_t size);

// Block file access. PlatFile is nullptr when opening failed.
using PlatFile = void*;
PlatFile PlatOpenRead(const char* name);
PlatFile PlatCreateWrite(const char* name);  // creates or truncates
PlatFile PlatOpenAppend(const char* name);   // creates or opens, positioned at the end
size_t PlatRead(PlatFile file, void* buffer, size_t size);   // 0 at the end or on error
size_t PlatWrite(PlatFile file, const void* buffer, size_t size);
bool PlatSeek(PlatFile file, uint32_t offset);
void PlatClose(PlatFile file);

// ---- Registry and special folders -------------------------------------------

enum class RegRoot { CurrentUser, LocalMachine };
// Reads a value's raw data into buffer (NUL-terminated by the caller's rules);
// false when the key cannot be opened or the query fails (also when too long).
bool PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size);
// Creates the key and its parents, stores a REG_SZ value; false on failure.
bool PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data);
// File-system path of a CSIDL folder into a 260-byte buffer; false when none.
bool PlatSpecialFolder(int csidl, char* buffer);

// ---- Shell links and program start ------------------------------------------

// Saves a shell link; returns 0 on success, else the failing HRESULT-like code.
int32_t PlatSaveShellLink(const char* linkFile, const char* target, const char* workingDir,
                          const char* arguments /* nullptr: none */);
// ShellExecuteA(owner, "open", file, parameters, directory, SW_HIDE).
void PlatStartHidden(void* ownerWindow, const char* file, const char* parameters, const char* directory);

// ---- Process, time and messages ---------------------------------------------

// The running program's full path into buffer; returns its length.
size_t PlatModulePath(char* buffer, size_t size);
uint32_t PlatTickCount();
struct PlatDateTime {
    int year, month, day, hour, minute, second;
};
PlatDateTime PlatLocalTime();
void PlatSleep(uint32_t milliseconds);
// Ends the process at once; shutdown handlers are the caller's business.
[[noreturn]] void PlatExitProcess(int code);

// Takes at most one waiting message from the thread's queue and dispatches it.
void PlatDispatchOneMessage();
// True when a top-level window of the class exists (FindWindowA, no window name).
bool PlatWindowClassExists(const char* className);
// MessageBoxA owned by the topmost window (GetTopWindow with no parent).
int PlatMessageBoxTopmost(const char* text, const char* caption, uint32_t flags);

// ---- Private profiles (INI files) -------------------------------------------

// GetPrivateProfileStringA; returns the number of characters copied.
size_t PlatProfileRead(const char* section, const char* key, const char* def, char* buffer, size_t size,
                       const char* file);
// WritePrivateProfileStringA: a null key erases the section, a null value the key.
bool PlatProfileWrite(const char* section, const char* key, const char* value, const char* file);

// The boundary between the window-free subsystems (support, script, install)
// and the operating system. Every text that crosses it is UTF-8;
// platform/win32 converts to and from the "W" calls, which take every name
// Windows accepts on every version the manifests list (the UTF-8 active code
// page would need Windows 10 1903). platform/posix is a small stand-in that
// lets the same logic build and be unit-tested on Linux.
// No Windows header is included here: handles are opaque, codes are plain ints.
#pragma once

#include <cstddef>
#include <cstdint>

// Every call that can fail answers with the system's error code: 0 for
// success, else the Win32 error (the HRESULT for the shell's COM calls). The
// caller turns a code into words once, with PlatErrorText, where it reports.
using PlatError = uint32_t;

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

// Platform error codes the logic looks at or answers itself, in the system's
// numbering so that a failure line gets the system's words for them.
enum : uint32_t {
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrAccessDenied = 5,
    kErrNoMemory = 8,
    kErrNoMoreFiles = 18,
    kErrDataDamaged = 23,  // ERROR_CRC: a checksum mismatch, or a stream that does not decode
    kErrSharingViolation = 32,
    kErrCutShort = 38,     // ERROR_HANDLE_EOF: the file ends before the data it promises
    kErrFileExists = 80,
    kErrCannotMake = 82,
    kErrDiskFull = 112,
    kErrInsufficientBuffer = 122,
    kErrDirNotEmpty = 145,
    kErrAlreadyExists = 183,
    kErrFilenameTooLong = 206,
    kErrDirectoryName = 267,  // ERROR_DIRECTORY: a "folder" that is a file
    kErrNoMoreItems = 259,
    // ERROR_CANT_ACCESS_FILE: a folder on the way, or the file written, is a
    // link or junction, which the elevated programs never follow.
    kErrLinkOnTheWay = 1920,
};

// A UTF-8 path of up to 260 UTF-16 characters fits in this many bytes.
constexpr size_t kPlatPathBytes = 3 * 260 + 1;

// One entry of a platform search (the part of WIN32_FIND_DATA the installer uses).
struct PlatFindData {
    uint32_t attributes;
    uint32_t sizeLow;
    uint32_t sizeHigh;
    int32_t dosDateTime;   // last write, local time, FAT date << 16 | FAT time
    char name[kPlatPathBytes];  // long name, UTF-8, NUL-terminated
};

using PlatSearch = void*;  // nullptr: no search open
// *search is nullptr on failure (kErrFileNotFound: the folder has no match).
PlatError PlatFindFirst(const char* pattern, PlatSearch* search, PlatFindData* data);
PlatError PlatFindNext(PlatSearch search, PlatFindData* data);  // kErrNoMoreFiles at the end
void PlatFindClose(PlatSearch search);
// The system's text for an error code, without trailing line breaks; never fails.
size_t PlatErrorText(PlatError code, char* buffer, size_t size);

// The upper case of one UTF-16 unit by the system's table, the one that makes
// two file names one name on a Windows volume: no language's rules, one unit
// for one unit (ß stays ß, ı stays ı). support/name_case.h builds on it.
uint16_t PlatUpcaseUnit(uint16_t unit);

// *attributes is kInvalidAttributes on failure.
PlatError PlatGetFileAttributes(const char* name, uint32_t* attributes);
PlatError PlatCreateDirectory(const char* name);  // kErrAlreadyExists for any existing name
PlatError PlatDeleteFile(const char* name);
// Deletes a file this program made, even one that took a read-only attribute
// from the file it copies.
PlatError PlatDeleteOwnFile(const char* name);
// Told the bytes of the file copied so far, on the calling thread, while a copy goes on.
using PlatCopyProgress = void (*)(uint64_t copied, void* context);
// Copies from to a new file to, never replacing one (kErrFileExists then);
// expectedSize is the size the caller found, a hint for how to wait. On
// failure the file this call made is removed again.
PlatError PlatCopyNewFile(const char* from, const char* to, uint64_t expectedSize, PlatCopyProgress progress,
                          void* context);
// Renames from to to in the same folder, replacing an existing to in one step.
PlatError PlatMoveReplace(const char* from, const char* to);
// Current, Windows and System folders into buffer; on failure (a path longer
// than the buffer included) buffer holds an empty string.
PlatError PlatCurrentDirectory(char* buffer, size_t size);
PlatError PlatWindowsDirectory(char* buffer, size_t size);
PlatError PlatSystemDirectory(char* buffer, size_t size);

// Block file access. *file is nullptr when opening failed.
using PlatFile = void*;
PlatError PlatOpenRead(const char* name, PlatFile* file);
PlatError PlatCreateWrite(const char* name, PlatFile* file);  // creates or truncates
PlatError PlatOpenAppend(const char* name, PlatFile* file);   // creates or opens, positioned at the end
// *got is 0 at the end of the file.
PlatError PlatRead(PlatFile file, void* buffer, size_t size, size_t* got);
PlatError PlatWrite(PlatFile file, const void* buffer, size_t size);  // all of it, or the reason why not
PlatError PlatSeek(PlatFile file, uint32_t offset);
void PlatClose(PlatFile file);
// Makes a new file for writing, never opening one that exists (kErrFileExists then).
PlatError PlatCreateNew(const char* name, PlatFile* file);
// The last-write time of an open file, in 100 ns since 1601 (UTC).
PlatError PlatSetWriteTime(PlatFile file, uint64_t fileTime);
PlatError PlatSetFileAttributes(const char* name, uint32_t attributes);
// Such a time as the search reports it (PlatFindData.dosDateTime).
uint32_t PlatLocalDosTime(uint64_t fileTime);
// A time the search reported (local, with the offset the machine has now) as
// UTC: the same offset taken off again, so the UTC time is exact.
uint32_t PlatUtcDosTime(uint32_t localDosTime);

// ---- Registry and special folders -------------------------------------------

enum class RegRoot { CurrentUser, LocalMachine };
// Reads a value's raw data into buffer (NUL-terminated by the caller's rules);
// fails when the key cannot be opened or the query fails (also when too long).
PlatError PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size);
// Creates the key and its parents, stores a REG_SZ value.
PlatError PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data);
// Creates the key and its parents, stores a REG_DWORD value.
PlatError PlatRegSetDword(RegRoot root, const char* key, const char* value, uint32_t data);
// The name of key's index-th sub-key (0, 1, ...) into a kPlatPathBytes
// buffer; kErrNoMoreItems after the last.
PlatError PlatRegSubKey(RegRoot root, const char* key, uint32_t index, char* name);
// File-system path of a CSIDL folder into a kPlatPathBytes buffer (empty on failure).
PlatError PlatSpecialFolder(int csidl, char* buffer);

// ---- 64-bit Windows ---------------------------------------------------------

// True when the program runs on 64-bit Windows (a 32-bit program under WOW64).
bool PlatIs64BitWindows();
// On (and on 64-bit Windows only): HKEY_LOCAL_MACHINE is read, written and
// deleted in its 64-bit view, and every file call of this boundary sees the
// file system without WOW64's redirection, so that System32 is the 64-bit
// one. Off: the 32-bit program's own views, as always.
void PlatUseNativeView(bool on);

// ---- Shell links and program start ------------------------------------------

// Saves a shell link; the failing HRESULT on failure.
PlatError PlatSaveShellLink(const char* linkFile, const char* target, const char* workingDir,
                            const char* arguments /* nullptr: none */);
// ShellExecuteW(owner, "open", file, parameters, directory, SW_HIDE).
PlatError PlatStartHidden(void* ownerWindow, const char* file, const char* parameters, const char* directory);

// ---- Process, time and messages ---------------------------------------------

using PlatThread = void*;
// Runs body(context) on a new thread; on failure *thread is nullptr.
PlatError PlatStartThread(void (*body)(void* context), void* context, PlatThread* thread);
void PlatJoinThread(PlatThread thread);  // waits for its end and lets it go; nullptr: nothing
void PlatSleep(uint32_t milliseconds);
// An event one thread sets and another waits for: set stays set until one
// wait takes it, so a wake between a look and a wait is never lost.
using PlatEvent = void*;
PlatError PlatCreateEvent(PlatEvent* event);  // unset; *event is nullptr on failure
void PlatSetEvent(PlatEvent event);
// Returns when the event is set (taking it) or after milliseconds (kPlatForever: never).
void PlatWaitEvent(PlatEvent event, uint32_t milliseconds);
void PlatCloseEvent(PlatEvent event);  // nullptr: nothing
constexpr uint32_t kPlatForever = 0xFFFFFFFFu;
// Bulk work on helper threads (decoding the package, copying a large file)
// runs from Begin to End with the process below the priority class start-up
// gives it; the calls nest, and End puts back what the first Begin found.
void PlatBeginBulkWork();
void PlatEndBulkWork();

// The running program's full path into buffer (empty on failure: a cut path
// would name another file).
PlatError PlatModulePath(char* buffer, size_t size);
uint32_t PlatTickCount();
struct PlatDateTime {
    int year, month, day, hour, minute, second;
};
PlatDateTime PlatLocalTime();
// Ends the process at once; shutdown handlers are the caller's business.
[[noreturn]] void PlatExitProcess(int code);

// True when a top-level window of the class exists (FindWindow, no window name).
bool PlatWindowClassExists(const char* className);
// MessageBox owned by owner (a window handle, which waits for the box), else
// without an owner or owned by the topmost window (GetTopWindow with no
// parent); the answer is not needed by any caller.
void PlatMessageBox(const char* text, const char* caption, uint32_t flags, bool ownedByTopWindow, void* owner);

// ---- Private profiles (INI files) -------------------------------------------

// GetPrivateProfileString; returns the number of bytes copied.
size_t PlatProfileRead(const char* section, const char* key, const char* def, char* buffer, size_t size,
                       const char* file);
// WritePrivateProfileString: a null key erases the section, a null value the key.
PlatError PlatProfileWrite(const char* section, const char* key, const char* value, const char* file);

// ---- Text encodings ---------------------------------------------------------

// Converts size bytes between the system's legacy ("ANSI") code page and
// UTF-8 into out; answers the bytes written, or with out nullptr the bytes
// needed. *lossy (when given) tells that a character has no legacy form and
// was written as "?".
size_t PlatLegacyToUtf8(const char* in, size_t size, char* out, size_t outSize);
size_t PlatUtf8ToLegacy(const char* in, size_t size, char* out, size_t outSize, bool* lossy);

// ---- Removal ----------------------------------------------------------------

PlatError PlatRemoveDirectory(const char* name);            // an empty folder only
PlatError PlatRegDeleteKey(RegRoot root, const char* key);  // a key without sub-keys, with its values
// A file or an empty folder is deleted when the system next starts (the
// running program's own file cannot be deleted before it ends).
PlatError PlatDeleteAtRestart(const char* name);
// Starts file with parameters in directory and waits until it has ended,
// dispatching this thread's messages meanwhile.
PlatError PlatRunAndWait(const char* file, const char* parameters, const char* directory);

// ---- Runs that can be rolled back ---------------------------------------------

// Writes what the system still buffers of file to the disk (FlushFileBuffers).
PlatError PlatFlushFile(PlatFile file);
// Renames from to to in the same folder; never replaces (kErrAlreadyExists then).
PlatError PlatMoveNoReplace(const char* from, const char* to);
// A file's identity on its volume, which a rename keeps.
struct PlatFileId {
    uint32_t volume = 0;
    uint64_t index = 0;
};
// Whether name could be replaced now: 0 when it exists and nobody holds it
// against writing or deleting (*id is then its identity), kErrSharingViolation
// while a program does, kErrFileNotFound or kErrPathNotFound when there is
// nothing to replace.
PlatError PlatProbeReplace(const char* name, PlatFileId* id);
// Opens a kept file to move it back: for reading, and nobody else may write,
// rename or delete it while it stays open; a link is refused
// (kErrLinkOnTheWay), never followed. *id: the identity of what was opened.
PlatError PlatOpenToMove(const char* name, PlatFile* file, PlatFileId* id);
// Renames the file PlatOpenToMove opened to to, replacing a file there: the
// very file that was checked, whatever now lies at its name.
PlatError PlatMoveOpen(PlatFile file, const char* to);
// from replaces to when the system next starts (the pending rename of both).
PlatError PlatReplaceAtRestart(const char* from, const char* to);
// The names of the programs that hold any of files (one per line) open, one
// per line, into buffer (empty when none can be named, as without the Restart
// Manager or under Wine); never fails.
void PlatProgramsHolding(const char* files, char* buffer, size_t size);
// Deletes one value of key; kErrFileNotFound when there was none.
PlatError PlatRegDeleteValue(RegRoot root, const char* key, const char* value);
bool PlatRegKeyExists(RegRoot root, const char* key);
// Has the system write key to the disk now (RegFlushKey), as a file's flush does.
PlatError PlatRegFlush(RegRoot root, const char* key);
// A Retry/Cancel question owned by owner (a window handle, or nullptr): true for Retry.
bool PlatAskRetry(const char* text, const char* caption, void* owner);

// ---- Links on the way -------------------------------------------------------

// Every call of this boundary that deletes, moves, makes or writes a file or
// folder refuses (kErrLinkOnTheWay) a path whose folders on the way include a
// link or junction, and a write refuses a target that is one: the programs
// run elevated, and a user who may write a folder could otherwise send them
// elsewhere. This is that rule, for a caller that wants to know beforehand.
// Folders found free of links are remembered until one of them is removed.
PlatError PlatNoLinkOnTheWay(const char* path);

// ---- Private folders and names nobody can guess -------------------------------

// Makes a new folder that only this account, the administrators and the
// system may use, and so what is made in it: an explicit DACL, inheritance
// from the parent cut. Anything already at that name (a folder, a file, a
// link) fails it with kErrAlreadyExists; nothing is ever opened through it.
PlatError PlatCreatePrivateFolder(const char* name);
// size bytes from the system's cryptographic random source.
PlatError PlatRandomBytes(void* buffer, size_t size);

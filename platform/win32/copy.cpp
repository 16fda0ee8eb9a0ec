// Copying one file with the call that reports progress, and the rename that
// puts a finished copy in place.
#include <windows.h>

#include "platform/copy_thread_rules.h"
#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

namespace {

constexpr DWORD kPollInterval = 10;

struct CopyJob {
    const char* from;
    const char* to;
    PlatCopyProgress progress;
    void* context;
    DWORD owner;
    volatile LONG routineCalled;
    volatile LONGLONG copied;
    DWORD error;
};

DWORD CALLBACK Routine(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE,
                       HANDLE, LPVOID data) {
    CopyJob* job = static_cast<CopyJob*>(data);
    InterlockedExchange(&job->routineCalled, 1);
    InterlockedExchange64(&job->copied, transferred.QuadPart);
    if (job->progress && GetCurrentThreadId() == job->owner)
        job->progress(static_cast<uint64_t>(transferred.QuadPart), job->context);
    return PROGRESS_CONTINUE;
}

// The new file is made first, so that a failure can tell the file this call
// made (removed again) from one that was there (never touched). Asking
// whether a name exists would cost as much: under Wine every lookup of a
// missing name reads the whole folder, and a plain existence check before
// each copy made a folder of 20,000 small files copy 1.2 times slower.
DWORD Copy(CopyJob* job) {
    // Here, not in the caller: the copy may run on a helper thread, and the view is per thread.
    NativeFileView view;
    HANDLE made = CreateFileW(Wide(job->to), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(made);
    if (CopyFileExW(Wide(job->from), Wide(job->to), Routine, job, nullptr, 0)) return 0;
    DWORD error = GetLastError();
    PlatDeleteOwnFile(job->to);
    return error;
}

DWORD WINAPI CopyThread(LPVOID data) {
    CopyJob* job = static_cast<CopyJob*>(data);
    job->error = Copy(job);
    return 0;
}

// Wine 8's CopyFileExA never calls the progress routine; the growing new file
// still tells how far the copy is.
uint64_t CopiedSoFar(CopyJob* job) {
    if (InterlockedCompareExchange(&job->routineCalled, 0, 0))
        return static_cast<uint64_t>(InterlockedCompareExchange64(&job->copied, 0, 0));
    WIN32_FILE_ATTRIBUTE_DATA data;
    NativeFileView view;
    if (!GetFileAttributesExW(Wide(job->to), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

PlatError PlatCopyNewFile(const char* from, const char* to, uint64_t expectedSize, PlatCopyProgress progress,
                          void* context) {
    if (DWORD link = LinkOnTheWay(Wide(to), false)) return link;
    CopyJob job = {from, to, progress, context, GetCurrentThreadId(), 0, 0, 0};
    if (!CopiesOnHelperThread(progress != nullptr, expectedSize)) return Copy(&job);
    // The copy of a large file runs on a helper thread so that this one keeps
    // reporting (and serving its windows) even where the routine is never called.
    job.owner = 0;
    HANDLE thread = CreateThread(nullptr, 0, CopyThread, &job, 0, nullptr);
    if (!thread) {
        job.owner = GetCurrentThreadId();
        return Copy(&job);
    }
    while (WaitForSingleObject(thread, kPollInterval) == WAIT_TIMEOUT) progress(CopiedSoFar(&job), context);
    CloseHandle(thread);
    return job.error;
}

PlatError PlatDeleteOwnFile(const char* name) {
    NativeFileView view;
    Wide wide(name);
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    SetFileAttributesW(wide, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(wide) ? 0 : GetLastError();
}

PlatError PlatMoveReplace(const char* from, const char* to) {
    NativeFileView view;
    Wide source(from), target(to);
    if (DWORD link = LinkOnTheWay(source, false) | LinkOnTheWay(target, false)) return link;
    return MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING) ? 0 : GetLastError();
}

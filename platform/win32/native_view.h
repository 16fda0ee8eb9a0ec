// The file system as 64-bit programs see it, for the span of one file call.
#pragma once

#include <windows.h>

extern bool NativeViewChosen;

// WOW64 redirects System32 (and a few folders beside it) to SysWOW64 for a
// 32-bit program. In the 64-bit install mode the paths the installer and the
// uninstaller name must mean what they say, so each file call of the
// boundary turns the redirection off for its own thread and back on before it
// returns: the program's own loading of system DLLs, which happens outside
// these calls (and in the shell's calls, which are never wrapped), keeps the
// redirection it needs.
class NativeFileView {
public:
    NativeFileView() : on_(NativeViewChosen && Wow64DisableWow64FsRedirection(&old_)) {}
    ~NativeFileView() {
        if (on_) Wow64RevertWow64FsRedirection(old_);
    }
    NativeFileView(const NativeFileView&) = delete;
    NativeFileView& operator=(const NativeFileView&) = delete;

private:
    PVOID old_ = nullptr;
    bool on_;
};

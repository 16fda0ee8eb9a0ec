/*
 * Starts the holder with the file, a stop-file path and a ready-file path. The ready file is the
 * sign that the file is held, and Release writes the stop file, then waits for the holder's end.
 */
#include "driver.h"

namespace driver {

Holder::Holder(const std::string& holderExe, const std::string& file, const std::string& scratchName) {
    std::string folder = ScratchFolder(scratchName);
    stop_ = JoinPath(folder, "stop");
    std::string ready = JoinPath(folder, "ready");
    process_ = StartProgram(holderExe, "\"" + file + "\" \"" + stop_ + "\" \"" + ready + "\"", "C:\\");
    // The wait gives up early when the holder exits without writing the ready file.
    for (DWORD start = GetTickCount(); GetTickCount() - start < kStartTimeoutMs; Sleep(50))
        if (FileExists(ready) || HasExited(process_)) break;
    holds_ = FileExists(ready);
}

Holder::~Holder() { EndProcess(process_); }

bool Holder::Release() {
    if (!process_.handle) return true;
    WriteTextFile(stop_, "");
    DWORD code = 0xFFFF;
    bool ended = WaitForExit(process_, kStepTimeoutMs, &code);
    EndProcess(process_);
    return ended;
}

}  // namespace driver

/*
 * Starts programs, waits for them and ends them through their process handles. A Process with a
 * null handle stands for a failed start: HasExited and EndProcess treat it as gone, and
 * WaitForExit as not ended.
 */
#include "driver.h"

namespace driver {

Process StartProgram(const std::string& exe, const std::string& arguments, const std::string& folder) {
    // The path is quoted so that a folder with spaces stays one argument.
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    Process process;
    if (CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        // The thread handle is closed at once; the process handle is kept until EndProcess closes
        // it.
        CloseHandle(info.hThread);
        process.handle = info.hProcess;
        process.id = info.dwProcessId;
    }
    return process;
}

bool WaitForExit(const Process& process, DWORD timeoutMs, DWORD* exitCode) {
    if (!process.handle || WaitForSingleObject(process.handle, timeoutMs) != WAIT_OBJECT_0) return false;
    // The exit code is read only after the process has signalled its end.
    GetExitCodeProcess(process.handle, exitCode);
    return true;
}

bool HasExited(const Process& process) {
    return !process.handle || WaitForSingleObject(process.handle, 0) == WAIT_OBJECT_0;
}

void EndProcess(Process& process) {
    if (!process.handle) return;
    if (!HasExited(process)) {
        // Exit code 99 marks a killed process; the wait of at most 5 seconds lets it finish ending
        // before the handle is closed.
        TerminateProcess(process.handle, 99);
        WaitForSingleObject(process.handle, 5000);
    }
    CloseHandle(process.handle);
    process.handle = nullptr;
}

Ended RunToEnd(const std::string& exe, const std::string& arguments, const std::string& folder) {
    Ended run;
    Process p = StartProgram(exe, arguments, folder);
    // A failed start leaves ended false and the exit code at 0xFFFFFFFF.
    run.ended = WaitForExit(p, kStartTimeoutMs, &run.exitCode);
    EndProcess(p);
    return run;
}

}  // namespace driver

// The end-to-end driver: runs inside a Windows test program under Wine and
// works Setup.exe from outside, as a user would, through window messages and
// synthesised input. Waits poll; every wait has a timeout so that a hung
// installer fails the test instead of the run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// Waits sized for Wine under emulation, where a start takes seconds.
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kStepTimeoutMs = 20000;

// --- paths.cpp: the harness passes Unix paths in the environment.
std::string WindowsPath(const std::string& unixPath);
std::string SetupExePath();                            // SETUP_EXE
std::string ScratchFolder(const std::string& name);    // E2E_SCRATCH\name, created empty
std::string FixturePath(const std::string& relative);  // E2E_FIXTURES\relative
std::string JoinPath(const std::string& folder, const std::string& name);
bool CopyFileTo(const std::string& from, const std::string& to);
bool WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);
bool FileExists(const std::string& path);

// --- process.cpp
struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
};
// Starts `exe` with `arguments` (appended to its quoted path) in `folder`.
Process StartProgram(const std::string& exe, const std::string& arguments, const std::string& folder);
// True when the process ended within the timeout; then *exitCode is set.
bool WaitForExit(const Process& process, DWORD timeoutMs, DWORD* exitCode);
bool HasExited(const Process& process);
// Kills the process if it still runs and releases the handle.
void EndProcess(Process& process);
struct Ended {
    bool ended = false;
    DWORD exitCode = 0xFFFFFFFF;
};
// Starts the program, waits up to kStartTimeoutMs for its end, and kills it
// if it has not ended by then.
Ended RunToEnd(const std::string& exe, const std::string& arguments, const std::string& folder);

// --- holder.cpp
// A host that has a plug-in loaded, played by a holder program (the tests'
// HOLDER_EXE): it opens the file without sharing, so that nobody can write,
// rename or delete it, until Release, a restart or the object's end.
class Holder {
  public:
    // scratchName: the scratch folder for its stop and ready files.
    Holder(const std::string& holderExe, const std::string& file, const std::string& scratchName);
    ~Holder();
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // True once the holder has the file.
    bool Holds() const { return holds_; }
    // Lets the file go, as the user closes the host; false when the holder did not end.
    bool Release();

  private:
    Process process_;
    std::string stop_;
    bool holds_ = false;
};

// --- windows.cpp
// A top-level window of `className` belonging to `processId` (0: any process).
HWND FindTopWindow(const char* className, DWORD processId);
HWND WaitForWindow(const char* className, DWORD processId, DWORD timeoutMs);
bool WaitForWindowGone(HWND window, DWORD timeoutMs);
// WM_GETTEXT, which also reads another process's edit fields.
std::string WindowText(HWND window);
std::string ClassName(HWND window);

struct Control {
    HWND handle;
    std::string className;
    int id;
    RECT rect;  // in the parent's client coordinates
    LONG style;
    LONG exStyle;
    bool visible;
    bool enabled;
    std::string text;
    int check;  // BM_GETCHECK for buttons, -1 otherwise
};
std::vector<Control> ListControls(HWND parent);
// The first control with `id`, or nullptr.
const Control* FindControl(const std::vector<Control>& controls, int id);
std::string DescribeControls(const std::vector<Control>& controls);
// Polls until `predicate(controls)` holds; returns the last listing either way.
template <typename Predicate>
std::vector<Control> WaitForControls(HWND parent, DWORD timeoutMs, Predicate predicate) {
    DWORD start = GetTickCount();
    for (;;) {
        std::vector<Control> controls = ListControls(parent);
        if (predicate(controls) || GetTickCount() - start > timeoutMs) return controls;
        Sleep(50);
    }
}

// --- input.cpp
// Posted, not sent: the click's handler may run a modal dialog or the whole
// install, and a sent message would block the driver until it ends.
void ClickButton(HWND button);
bool ClickControl(HWND parent, int id);
void SetEditText(HWND edit, const std::string& text);
// Brings `window` to the front and types one key; alt holds Alt down.
bool PressKey(HWND window, WORD virtualKey, bool alt = false);
HWND FocusedControl(HWND window);
void PostClose(HWND window);  // posts WM_CLOSE

// --- dialogs.cpp: message boxes and dialogs ("#32770") of a process.
HWND WaitForDialog(DWORD processId, DWORD timeoutMs);
std::string DialogCaption(HWND dialog);
// The texts of the dialog's static controls, joined by newlines.
std::string DialogMessage(HWND dialog);
bool PressDialogButton(HWND dialog, int id);
// Posts WM_CLOSE and answers "Yes" to the cancel question that it brings up on
// pages 1 to 4; true when the window went away within the timeout.
bool CloseAnsweringYes(HWND window, DWORD processId, DWORD timeoutMs);

// --- screenshot.cpp
// The screen area of `window` as 24-bit bottom-up rows; empty on failure.
std::vector<char> CapturePixels(HWND window, int* width = nullptr, int* height = nullptr);
// Pixels of text ink (darker than the grey of a page's frame lines) inside
// `rect`, given in `window`'s client coordinates, as the screen shows it now;
// -1 when the screen cannot be read. `bounds`, if given, gets the smallest
// rectangle holding them (empty when there are none).
int InkPixels(HWND window, const RECT& rect, RECT* bounds = nullptr);
// Writes the screen area of `window` as E2E_SCREENSHOTS\<name>.bmp; the
// harness turns it into a PNG after the test.
bool SaveScreenshot(HWND window, const std::string& name);

}  // namespace driver

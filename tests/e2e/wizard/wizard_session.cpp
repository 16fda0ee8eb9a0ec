/*
 * Implements the steps the wizard's end-to-end tests share. A test builds a package folder with
 * MakePackage and DemoScript, then Start launches its Setup.exe and fills a Session with the
 * process and its top window. From there Controls reads the window's child controls and PageShown
 * infers the page from which ones are visible; WaitForPage and Press poll on that. The dialog
 * helpers find and answer windows of class "#32770" owned by the process. The remaining functions
 * read what an install left behind: registry values, shortcut targets and special folder paths.
 * Every helper that uses session.window needs a Start that returned true.
 */
#include "wizard_session.h"

#include <objbase.h>
#include <shlobj.h>

#include <sstream>

using driver::Control;

namespace wizard {

// Copies Setup.exe, writes the script and each file as text; the results of the copy and writes
// are not checked.
std::string MakePackage(const std::string& name, const std::string& script, const std::vector<PackageFile>& files) {
    std::string folder = driver::ScratchFolder(name);
    driver::CopyFileTo(driver::SetupExePath(), driver::JoinPath(folder, "Setup.exe"));
    driver::WriteTextFile(driver::JoinPath(folder, "Setup.isu"), script);
    for (const PackageFile& file : files) driver::WriteTextFile(driver::JoinPath(folder, file.name), file.text);
    return folder;
}

// Builds every section from the arguments: options go under [Options], icons verbatim under
// [SpecialIcons], and [0] holds the welcome text.
std::string DemoScript(const std::string& appName, const std::string& destination, const std::string& options,
                       const std::string& icons) {
    std::string base;
    // Drops spaces only, so "Walk Demo" becomes "WalkDemo" for ~b.
    for (char c : appName)
        if (c != ' ') base += c;
    return "[AppName]\r\n~n=" + appName + "\r\n~h=" + appName + " 1.0\r\n~b=" + base + "\r\n~u=" + appName +
           "\r\n~1=C:\r\n\r\n[Paths]\r\n~a=" + destination + "\r\n~i=" + appName +
           "\r\n~o=~a\r\n;=====\r\n[Files]\r\n*.txt=~a\r\n\r\n[GroupIcons]\r\nRead Me=~i>~a\\readme.txt\r\n\r\n"
           "[SpecialIcons]\r\n" +
           icons + "\r\n[Options]\r\n" + options + "\r\n;=====\r\n[0]\r\nWelcome to " + appName + ".\r\n";
}

// Polls until the process shows a page, shows a message box, exits or runs out of time.
bool Start(Session& session, const std::string& package, const std::string& arguments, std::string* why) {
    session.process = driver::StartProgram(driver::JoinPath(package, "Setup.exe"), arguments, package);
    if (!session.process.handle) {
        *why = "CreateProcess failed";
        return false;
    }
    DWORD start = GetTickCount();
    while (GetTickCount() - start < driver::kStartTimeoutMs && !driver::HasExited(session.process)) {
        // A "#32770" window from the process at this point means setup stopped with a message; its
        // caption and text go into why.
        HWND message = driver::FindTopWindow("#32770", session.process.id);
        if (message) {
            *why = "Setup showed \"" + driver::DialogCaption(message) + "\": " + driver::DialogMessage(message);
            return false;
        }
        session.window = driver::FindTopWindow("MorvelSetup", session.process.id);
        // Returns true only once PageShown finds a known page, not as soon as the window exists.
        if (session.window && PageShown(Controls(session)) != kUnknown) return true;
        Sleep(50);
    }
    *why = session.window ? "no page was shown" : "no window appeared";
    return false;
}

bool WaitForEnd(Session& session, DWORD timeoutMs) {
    return driver::WaitForExit(session.process, timeoutMs, &session.exitCode);
}

// Tests also call this after WaitForEnd, when the process may already have ended.
void Stop(Session& session) { driver::EndProcess(session.process); }

std::vector<Control> Controls(const Session& session) { return driver::ListControls(session.window); }

// Several controls share kSharedId, so hidden ones are skipped; the pointer stays valid only while
// the vector lives.
const Control* VisibleControl(const std::vector<Control>& controls, int id) {
    for (const Control& c : controls)
        if (c.id == id && c.visible) return &c;
    return nullptr;
}

bool IsVisible(const std::vector<Control>& controls, int id) { return VisibleControl(controls, id) != nullptr; }

// Unlike IsVisible, this and IsTicked also find hidden controls.
bool IsEnabled(const std::vector<Control>& controls, int id) {
    const Control* c = driver::FindControl(controls, id);
    return c && c->enabled;
}

bool IsTicked(const std::vector<Control>& controls, int id) {
    const Control* c = driver::FindControl(controls, id);
    return c && c->check == BST_CHECKED;
}

// Prefers the visible control with the id, falls back to a hidden one, and gives "" when none has
// it.
std::string TextOf(const std::vector<Control>& controls, int id) {
    const Control* c = VisibleControl(controls, id);
    if (!c) c = driver::FindControl(controls, id);
    return c ? c->text : std::string();
}

// Tests run in order, the most specific first: the OK button means completed, then the destination
// field, then the group box. A visible Edit box with the shared id is the welcome text when its
// left edge is under 100, else the ready summary; a box at left 20 gives kWelcome, one at 150
// gives kReady. With none of these, visible navigation buttons or an empty list give kUnknown, and
// anything else counts as copying.
Page PageShown(const std::vector<Control>& controls) {
    if (IsVisible(controls, kOk)) return kCompleted;
    if (IsVisible(controls, kDestinationField)) return kDestination;
    if (IsVisible(controls, kGroupBox)) return kProgramFolder;
    if (const Control* box = VisibleControl(controls, kSharedId)) {
        if (box->className == "Edit" || box->className == "EDIT") return box->rect.left < 100 ? kWelcome : kReady;
    }
    bool anyButton = IsVisible(controls, kBack) || IsVisible(controls, kNext) || IsVisible(controls, kCancel);
    return anyButton || controls.empty() ? kUnknown : kCopying;
}

// Indexing assumes the Page values run from 0 to 6 in this order.
const char* PageName(Page page) {
    static const char* const names[] = {"unknown", "welcome", "destination", "program folder",
                                        "ready",   "copying", "completed"};
    return names[page];
}

// The list returned is read again after the pause, not the one that matched.
std::vector<Control> WaitForPage(const Session& session, Page page, DWORD timeoutMs) {
    std::vector<Control> controls = driver::WaitForControls(
        session.window, timeoutMs, [page](const std::vector<Control>& now) { return PageShown(now) == page; });
    // The page's routine finishes its paint after the controls change.
    Sleep(200);
    return Controls(session);
}

std::string Describe(const std::vector<Control>& controls) {
    return std::string("page ") + PageName(PageShown(controls)) + "\n" + driver::DescribeControls(controls);
}

// Does not check the page reached; callers assert PageShown on the result.
std::vector<Control> Press(const Session& session, int id, Page expected) {
    driver::ClickControl(session.window, id);
    return WaitForPage(session, expected);
}

void Toggle(const Session& session, int id) {
    HWND box = GetDlgItem(session.window, id);
    // BM_CLICK makes the box send its parent the same notification a mouse click does.
    SendMessageA(box, BM_CLICK, 0, 0);
}

HWND WaitForDialog(const Session& session, DWORD timeoutMs) {
    return driver::WaitForDialog(session.process.id, timeoutMs);
}

namespace {
// Passed through LPARAM between WaitForOtherDialog and the EnumWindows callback: the process to
// match, a window to skip, and the result.
struct DialogSearch {
    DWORD processId;
    HWND besides;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first match; TRUE moves on to the next window.
BOOL CALLBACK ConsiderDialog(HWND window, LPARAM parameter) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || window == search->besides || !IsWindowVisible(window)) return TRUE;
    if (driver::ClassName(window) != "#32770") return TRUE;
    search->found = window;
    return FALSE;
}
}  // namespace

HWND WaitForOtherDialog(const Session& session, HWND besides, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    // A do-while, so even a timeout of 0 searches once.
    do {
        DialogSearch search = {session.process.id, besides, nullptr};
        EnumWindows(ConsiderDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            Sleep(300);  // let the dialog finish its set-up before it is worked
            return search.found;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// Clicks the button if it is visible, then waits up to a second for the dialog to close, and
// repeats until kStepTimeoutMs; the result is whether the dialog is gone at the end.
bool Answer(HWND dialog, int buttonId) {
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - start < driver::kStepTimeoutMs) {
        HWND button = GetDlgItem(dialog, buttonId);
        if (button && IsWindowVisible(button)) driver::ClickButton(button);
        if (driver::WaitForWindowGone(dialog, 1000)) return true;
    }
    return !IsWindow(dialog);
}

std::string ReadRegistry(HKEY root, const std::string& key, const std::string& value) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::string();
    char data[1024] = "";
    // One byte short of the zeroed buffer, so the string ends with a zero even when the stored
    // value has none.
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    LONG result = RegQueryValueExA(opened, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    // Any failure to open or read gives "", as does a value too large for the buffer.
    return result == ERROR_SUCCESS ? std::string(data) : std::string();
}

std::string LinkTarget(const std::string& linkFile) {
    std::string target;
    // Each call initialises COM and undoes it before returning.
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            WCHAR wide[MAX_PATH];
            // IPersistFile::Load takes a wide path, so the ANSI path is converted first.
            MultiByteToWideChar(CP_ACP, 0, linkFile.c_str(), -1, wide, MAX_PATH);
            char path[MAX_PATH] = "";
            // The target is set only when both the load and GetPath succeed.
            if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
                target = path;
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return target;
}

std::string SpecialFolder(int csidl) {
    char path[MAX_PATH] = "";
    // FALSE asks the shell not to create the folder when it is missing.
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return std::string();
    return path;
}

void Snapshot(const Session& session, const std::string& name) {
    Sleep(300);
    driver::SaveScreenshot(session.window, name);
}

HANDLE HoldReadme(const std::string& folder) {
    // Creates only one level above folder: "C:\\Out\\Fail" gives "C:\\Out" then "C:\\Out\\Fail";
    // failures on existing folders are ignored.
    CreateDirectoryA(folder.substr(0, folder.rfind('\\')).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string file = folder + "\\readme.txt";
    driver::WriteTextFile(file, "held open\r\n");
    // A share mode of 0 makes every other open of the file fail until the caller closes the
    // handle.
    return CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace wizard

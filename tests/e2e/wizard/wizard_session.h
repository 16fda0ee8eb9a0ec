// Shared steps of the wizard's end-to-end tests: a package folder with its own
// script, Setup.exe started on it, the page on screen read from the visible
// controls, and what an install left in the prefix (files, registry, links).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver.h"
#include "state/ids_and_texts.h"

namespace wizard {

// Control ids of the installer's window.
enum : int {
    kBack = kBackButtonId,
    kNext = kNextButtonId,
    kCancel = kCancelButtonId,
    kOk = kOkButtonId,
    kBrowse = kBrowseButtonId,
    kGroupBox = kGroupBoxId,
    kStartupBox = kStartupIconId,
    kDesktopBox = kDesktopIconId,
    kStartMenuBox = kStartMenuIconId,
    kProgramsMenuBox = kProgramsMenuIconId,
    kDestinationField = kDestinationFieldId,
    kProgramFolderField = kProgramFolderFieldId,
    kSharedId = kSharedBoxId,  // text box, folder list and summary box
};

// Page 6 stands for the copying page once its OK button is up.
enum Page {
    kUnknown = 0,
    kWelcome = kWelcomePage,
    kDestination = kDestinationPage,
    kProgramFolder = kProgramFolderPage,
    kReady = kReadyPage,
    kCopying = kCopyingPage,
    kCompleted = kCopyingPage + 1
};

struct PackageFile {
    std::string name;
    std::string text;
};

// A folder named `name` in the scratch area holding Setup.exe, `script` as
// Setup.isu and the files; returns its Windows path.
std::string MakePackage(const std::string& name, const std::string& script, const std::vector<PackageFile>& files);

// A script in the shape of the demo package; `extra` lines go into [Options],
// `icons` replaces the [SpecialIcons] lines.
std::string DemoScript(const std::string& appName, const std::string& destination, const std::string& options,
                       const std::string& icons = "~s=h\r\n~d=1\r\n~m=0\r\n~r=0\r\n");

struct Session {
    driver::Process process;
    HWND window = nullptr;
    DWORD exitCode = 0xFFFFFFFF;
};

// Starts Setup.exe in the package and waits for its window; false with a
// message in `why` when it showed a message box or no window.
bool Start(Session& session, const std::string& package, const std::string& arguments, std::string* why);
// Waits for the process to end and records its exit code.
bool WaitForEnd(Session& session, DWORD timeoutMs = driver::kStepTimeoutMs);
void Stop(Session& session);

std::vector<driver::Control> Controls(const Session& session);
Page PageShown(const std::vector<driver::Control>& controls);
// Waits until `page` is shown; returns the controls as they are then.
std::vector<driver::Control> WaitForPage(const Session& session, Page page, DWORD timeoutMs = driver::kStepTimeoutMs);
const char* PageName(Page page);

bool IsVisible(const std::vector<driver::Control>& controls, int id);
bool IsEnabled(const std::vector<driver::Control>& controls, int id);
bool IsTicked(const std::vector<driver::Control>& controls, int id);
std::string TextOf(const std::vector<driver::Control>& controls, int id);
// The visible control with `id` (the text box, list and summary share one).
const driver::Control* VisibleControl(const std::vector<driver::Control>& controls, int id);
std::string Describe(const std::vector<driver::Control>& controls);

// Clicks the button and waits for the page it should lead to.
std::vector<driver::Control> Press(const Session& session, int id, Page expected);
// Sets a check box through a click, as a user does.
void Toggle(const Session& session, int id);
// The message box or dialog the installer shows next, or nullptr.
HWND WaitForDialog(const Session& session, DWORD timeoutMs = driver::kStepTimeoutMs);
// A dialog of the session other than `besides`, once one is up, or nullptr.
HWND WaitForOtherDialog(const Session& session, HWND besides, DWORD timeoutMs = driver::kStepTimeoutMs);
// Presses the dialog's button once it is up, again if the first press came too
// early; true when the dialog went away.
bool Answer(HWND dialog, int buttonId);

// Registry and shortcuts in the prefix the test shares with the installer.
std::string ReadRegistry(HKEY root, const std::string& key, const std::string& value);
// The path a .lnk file points to, "" when it cannot be read.
std::string LinkTarget(const std::string& linkFile);
std::string SpecialFolder(int csidl);

// Saves a screenshot after the window has settled.
void Snapshot(const Session& session, const std::string& name);

// Makes folder (its parent too) with a readme.txt in it, held open without
// sharing so that no run can replace it; INVALID_HANDLE_VALUE on failure.
HANDLE HoldReadme(const std::string& folder);

}  // namespace wizard

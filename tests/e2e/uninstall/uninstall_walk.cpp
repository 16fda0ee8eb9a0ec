// The uninstaller's walk that tools/demo.sh runs: starts the command line the
// uninstall entry holds, takes a picture of each page, answers Yes and OK,
// prints the result's report and exits with the uninstaller's exit code.
//
// Usage: uninstall_walk.exe <UninstallString>
#include <cstdio>
#include <string>

#include "wizard_session.h"

namespace {

enum : int { kYes = kNextButtonId, kNo = kCancelButtonId };

bool Visible(const std::vector<driver::Control>& controls, int id) { return wizard::IsVisible(controls, id); }

int Fail(const char* what) {
    std::printf("uninstall walk: %s\n", what);
    return 99;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: uninstall_walk.exe <UninstallString>");
    std::string command = argv[1];
    std::string exe = command, arguments;
    if (!command.empty() && command[0] == '"') {
        size_t close = command.find('"', 1);
        exe = command.substr(1, close - 1);
        arguments = command.substr(close + 1);
    }
    std::printf("starting %s with the arguments:%s\n", exe.c_str(), arguments.empty() ? " (none)" : arguments.c_str());
    driver::Process p = driver::StartProgram(exe, arguments, "C:\\");
    // The installed uninstaller runs the removal from a copy of itself, whose window this is.
    HWND window = driver::WaitForWindow("MorvelUninstall", 0, driver::kStartTimeoutMs);
    if (!window) return Fail("no uninstaller window appeared");
    auto c = driver::WaitForControls(window, driver::kStepTimeoutMs,
                                     [](const std::vector<driver::Control>& now) { return Visible(now, kYes); });
    if (!Visible(c, kYes)) return Fail("no confirmation page");
    Sleep(500);
    std::printf("page 1: \"%s\" - confirmation, Yes and No\n", driver::WindowText(window).c_str());
    driver::SaveScreenshot(window, "uninstall-1-confirm");
    driver::ClickControl(window, kYes);
    c = driver::WaitForControls(window, driver::kStartTimeoutMs,
                                [](const std::vector<driver::Control>& now) { return Visible(now, wizard::kOk); });
    if (!Visible(c, wizard::kOk)) return Fail("no result page");
    Sleep(500);
    driver::SaveScreenshot(window, "uninstall-2-result");
    const driver::Control* box = wizard::VisibleControl(c, wizard::kSharedId);
    std::printf("page 2: the result, with OK; its report:\n");
    std::string report = box ? box->text : "";
    for (size_t start = 0; start < report.size();) {
        size_t end = report.find("\r\n", start);
        if (end == std::string::npos) end = report.size();
        std::printf("    %s\n", report.substr(start, end - start).c_str());
        start = end + 2;
    }
    driver::ClickControl(window, wizard::kOk);
    DWORD code = 0xFFFF;
    if (!driver::WaitForExit(p, driver::kStepTimeoutMs, &code)) return Fail("the uninstaller did not end");
    std::printf("exit code %lu\n", static_cast<unsigned long>(code));
    return static_cast<int>(code);
}

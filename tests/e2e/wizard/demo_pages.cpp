// tools/demo.sh's look at the pages on a 150 % screen: starts the package's
// Setup.exe (the prefix's LogPixels already says 144), takes pictures of
// pages 1 and 3 and cancels, so that nothing is installed. A program, not a test.
#include <cstdio>
#include <string>

#include "wizard_session.h"

using namespace wizard;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo_pages <package folder> <picture name suffix>\n");
        return 2;
    }
    std::string package = argv[1], suffix = argv[2];
    Session s;
    std::string why;
    if (!Start(s, package, "", &why)) {
        std::printf("Setup did not come up: %s\n", why.c_str());
        return 1;
    }
    bool ok = PageShown(WaitForPage(s, kWelcome, driver::kStartTimeoutMs)) == kWelcome;
    if (ok) Snapshot(s, "1-welcome-" + suffix);
    ok = ok && PageShown(Press(s, kNext, kDestination)) == kDestination;
    ok = ok && PageShown(Press(s, kNext, kProgramFolder)) == kProgramFolder;
    if (ok) Snapshot(s, "3-program-folder-" + suffix);
    RECT box = {};
    GetWindowRect(s.window, &box);
    std::printf("  window %ld x %ld pixels; pages 1 and 3 pictured: %s\n", box.right - box.left, box.bottom - box.top,
                ok ? "yes" : "no");
    driver::CloseAnsweringYes(s.window, s.process.id, driver::kStepTimeoutMs);
    WaitForEnd(s);
    Stop(s);
    return ok ? 0 : 1;
}

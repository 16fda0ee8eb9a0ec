// Page-change benchmark: how long Next and Back take on the welcome page with a
// short and with a 1 MB welcome text, and how long the copying page takes to
// complete with a short and with a 5,000-character destination. Drives the
// Setup.exe named by SETUP_EXE through the end-to-end driver; prints the
// minimum and median of each and the ratio of the long case to the short one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "wizard_session.h"

using namespace wizard;

namespace {

constexpr DWORD kLongWaitMs = 600000;

struct Figures {
    std::vector<DWORD> times;
    DWORD Min() const { return times.empty() ? 0 : *std::min_element(times.begin(), times.end()); }
    DWORD Median() const {
        if (times.empty()) return 0;
        std::vector<DWORD> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct Probe {
    int id;
    bool visible;
};
BOOL CALLBACK FindVisible(HWND child, LPARAM lParam) {
    Probe& probe = *reinterpret_cast<Probe*>(lParam);
    if (GetDlgCtrlID(child) == probe.id && IsWindowVisible(child)) probe.visible = true;
    return TRUE;
}

// Polls visibility only: reading the controls' texts, as the tests' page
// check does, would itself copy the 1 MB welcome text at every poll.
bool ControlVisible(HWND window, int id) {
    Probe probe{id, false};
    EnumChildWindows(window, FindVisible, reinterpret_cast<LPARAM>(&probe));
    return probe.visible;
}

// The control whose appearance marks each page the benchmark waits for.
int MarkOf(Page page) {
    switch (page) {
    case kWelcome: return kSharedId;
    case kDestination: return kDestinationField;
    case kCompleted: return kOk;
    default: return 0;
    }
}

DWORD Timed(const Session& s, int button, Page expected) {
    DWORD start = GetTickCount();
    driver::ClickControl(s.window, button);
    while (!ControlVisible(s.window, MarkOf(expected)) || (expected == kWelcome && ControlVisible(s.window, kDestinationField))) {
        if (GetTickCount() - start > kLongWaitMs) {
            std::printf("  (no %s page after %lu ms)\n", PageName(expected), GetTickCount() - start);
            break;
        }
        Sleep(10);
    }
    return GetTickCount() - start;
}

std::string WelcomeScript(size_t textBytes) {
    std::string script = DemoScript("Bench", "C:\\Bench", "~u=1");
    std::string line = "The quick brown fox jumps over the lazy dog, again and again and again.\r\n";
    while (textBytes > line.size()) {
        script += line;
        textBytes -= line.size();
    }
    return script;
}

void PageChanges(const char* name, size_t textBytes, int rounds, Figures& next, Figures& back) {
    std::string package = MakePackage(std::string("pages-") + name, WelcomeScript(textBytes), {{"a.txt", "a"}});
    Session s;
    std::string why;
    if (!Start(s, package, "", &why)) {
        std::printf("  %s: %s\n", name, why.c_str());
        return;
    }
    WaitForPage(s, kWelcome, kLongWaitMs);
    for (int k = 0; k < rounds; ++k) {
        next.times.push_back(Timed(s, kNext, kDestination));
        back.times.push_back(Timed(s, kBack, kWelcome));
    }
    driver::CloseAnsweringYes(s.window, s.process.id, driver::kStepTimeoutMs);
    Stop(s);
}

DWORD CopyingPage(const char* name, const std::string& destination) {
    std::string script = DemoScript("Bench", destination, "~z=1");
    std::vector<PackageFile> files;
    for (int k = 0; k < 20; ++k) files.push_back({"f" + std::to_string(k) + ".txt", "x"});
    std::string package = MakePackage(std::string("copy-") + name, script, files);
    Session s;
    std::string why;
    if (!Start(s, package, "AUTO", &why)) {
        std::printf("  %s: %s\n", name, why.c_str());
        return 0;
    }
    WaitForPage(s, kReady, kLongWaitMs);
    DWORD ms = Timed(s, kNext, kCompleted);
    driver::ClickControl(s.window, kOk);
    WaitForEnd(s);
    Stop(s);
    return ms;
}

void Report(const char* what, const Figures& shortCase, const Figures& longCase) {
    double ratio = shortCase.Median() ? double(longCase.Median()) / shortCase.Median() : 0;
    std::printf("%-28s short: min %5lu median %5lu ms   long: min %6lu median %6lu ms   ratio %.2f\n", what,
                shortCase.Min(), shortCase.Median(), longCase.Min(), longCase.Median(), ratio);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    Figures shortNext, shortBack, longNext, longBack;
    PageChanges("short", 200, rounds, shortNext, shortBack);
    PageChanges("1mb", 1 << 20, rounds, longNext, longBack);
    Report("Next from the welcome page", shortNext, longNext);
    Report("Back to the welcome page", shortBack, longBack);

    Figures shortCopy, longCopy;
    shortCopy.times.push_back(CopyingPage("short", "C:\\Bench"));
    longCopy.times.push_back(CopyingPage("long", "C:\\" + std::string(5000, 'd')));
    Report("Copying page to completed", shortCopy, longCopy);
    return 0;
}

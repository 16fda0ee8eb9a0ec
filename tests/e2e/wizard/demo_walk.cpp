// The demo's walk: starts Setup.exe in a package folder, takes the default
// choices on every page with a screenshot of each, and then reports what the
// installation left behind: files, uninstall entry, shortcuts and log.
// Usage: demo_walk <package folder> <uninstall name>
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "wizard_session.h"

using namespace wizard;

namespace {

// Flushes after every line, so each one appears at once even when stdout is a pipe or the program
// stops early.
void Line(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Visibility is checked first, so a hidden box reads "hidden" whatever its check state.
std::string Tick(const std::vector<driver::Control>& c, int id) {
    if (!IsVisible(c, id)) return "hidden";
    return IsTicked(c, id) ? "ticked" : "not ticked";
}

// Every line of a text, indented, with CR LF and lone CR both ending a line.
void Indented(const std::string& text, const char* indent = "      ") {
    // The loop runs one step past the end (i == text.size()), so the last line is printed even
    // without a closing break. For "a\r\nb", the '\r' at 1 prints "a", the '\n' is skipped, and
    // the end at 4 prints "b". Empty text prints one empty indented line.
    std::string line;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            // A CR directly followed by LF counts as one break. A lone CR or LF counts as a break
            // of its own, so "\n\r" prints an empty line.
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            Line(indent + line);
            line.clear();
        } else {
            line += text[i];
        }
    }
}

// Waits with the long start timeout. If a different page turns up, it prints every control
// actually found in place of a screenshot.
bool Step(Session& s, Page page, const char* shot) {
    auto c = WaitForPage(s, page, driver::kStartTimeoutMs);
    if (PageShown(c) != page) {
        Line(std::string("  expected the ") + PageName(page) + " page, but see:\n" + Describe(c));
        return false;
    }
    Snapshot(s, shot);
    return true;
}

// Entries whose names begin with '.' are skipped, which drops "." and "..". Folders end with a
// backslash. With `links`, each shortcut's target is shown; otherwise a right-aligned byte count
// is shown.
void ListFolder(const std::string& folder, const std::string& pattern, bool links) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        Line("      (nothing)");
        return;
    }
    do {
        if (found.cFileName[0] == '.') continue;
        std::string name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Line("      " + name + "\\");
        } else if (links) {
            Line("      " + name + "  ->  " + LinkTarget(folder + "\\" + name));
        } else {
            char size[32];
            std::snprintf(size, sizeof size, "%8lu bytes  ", static_cast<unsigned long>(found.nFileSizeLow));
            Line(std::string("    ") + size + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Clicks Next through the pages in their fixed order and confirms each page with Step. It stops at
// the first page that does not match and leaves the still-running Setup for the caller's Stop. The
// default destination and group are read from the fields as shown, so main can look for the
// installed results there. Success needs exit code 0.
bool Walk(Session& s, const std::string& package, std::string* destination, std::string* group) {
    std::string why;
    Line("  starting Setup.exe in " + package);
    if (!Start(s, package, "", &why)) {
        Line("  Setup did not come up: " + why);
        return false;
    }
    if (!Step(s, kWelcome, "1-welcome")) return false;
    auto c = Controls(s);
    Line("  page 1, Welcome: the script's text, Next");
    // Only the first line of the welcome text is printed. If there is no CR LF, find gives npos
    // and substr keeps the whole text.
    Indented(TextOf(c, kSharedId).substr(0, TextOf(c, kSharedId).find("\r\n")));

    driver::ClickControl(s.window, kNext);
    if (!Step(s, kDestination, "2-destination")) return false;
    // Controls are read again after Step, because the page has changed since the last read.
    c = Controls(s);
    *destination = TextOf(c, kDestinationField);
    Line("  page 2, Destination folder: " + *destination + ", Next");

    driver::ClickControl(s.window, kNext);
    if (!Step(s, kProgramFolder, "3-program-folder")) return false;
    c = Controls(s);
    *group = TextOf(c, kProgramFolderField);
    Line("  page 3, Program folder: " + *group + ", Next");
    Line("      program group " + Tick(c, kGroupBox) + ", Startup " + Tick(c, kStartupBox) + ", Desktop " +
         Tick(c, kDesktopBox) + ", Start Menu " + Tick(c, kStartMenuBox) + ", Programs Menu " +
         Tick(c, kProgramsMenuBox));

    driver::ClickControl(s.window, kNext);
    if (!Step(s, kReady, "4-ready")) return false;
    Line("  page 4, Start Copying Files: the summary, Next");
    Indented(TextOf(Controls(s), kSharedId));

    driver::ClickControl(s.window, kNext);
    if (!Step(s, kCompleted, "5-completed")) return false;
    Line("  page 5, Copying Files: the run finished, OK");
    driver::ClickControl(s.window, kOk);
    // The long start timeout is used because Setup only ends once OK has been handled.
    if (!WaitForEnd(s, driver::kStartTimeoutMs)) {
        Line("  Setup did not end after OK");
        return false;
    }
    Line("  Setup ended with exit code " + std::to_string(s.exitCode));
    return s.exitCode == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo_walk <package folder> <uninstall name>\n");
        return 2;
    }
    std::string package = argv[1];
    std::string entry = argv[2];

    Line("Walking the wizard with the default choices");
    Session s;
    std::string destination, group;
    bool walked = Walk(s, package, &destination, &group);
    // Stop runs before `walked` is checked, so a Setup left open by a failed walk is ended as
    // well.
    Stop(s);
    if (!walked) return 1;

    Line("");
    Line("Installed files in " + destination);
    ListFolder(destination, "*", false);

    Line("");
    // The uninstall name given on the command line picks the entry under HKLM's Uninstall key.
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry;
    Line("Uninstall entry HKLM\\" + key);
    for (const char* value : {"DisplayName", "UninstallString", "LastInstallPath", "LastIconPath"})
        Line(std::string("      ") + value + " = " + ReadRegistry(HKEY_LOCAL_MACHINE, key, value));

    Line("");
    Line("Shortcuts (name -> target)");
    struct Place {
        const char* name;
        int csidl;
    } places[] = {{"Startup", CSIDL_STARTUP},
                  {"Desktop", CSIDL_DESKTOPDIRECTORY},
                  {"Start Menu", CSIDL_STARTMENU},
                  {"Programs Menu", CSIDL_PROGRAMS}};
    // The program group folder lies in the Programs menu and is named after the group shown on
    // page 3.
    std::string programs = SpecialFolder(CSIDL_PROGRAMS);
    Line("    program group " + programs + "\\" + group);
    ListFolder(programs + "\\" + group, "*.lnk", true);
    for (const Place& place : places) {
        Line(std::string("    ") + place.name + " " + SpecialFolder(place.csidl));
        ListFolder(SpecialFolder(place.csidl), "*.lnk", true);
    }

    Line("");
    // The log lies beside the uninstaller, in the script's ~o, which the
    // uninstall entry names; not necessarily in the destination.
    std::string uninstaller = ReadRegistry(HKEY_LOCAL_MACHINE, key, "UninstallString");
    if (!uninstaller.empty() && uninstaller[0] == '"')
        uninstaller = uninstaller.substr(1, uninstaller.find('"', 1) - 1);
    // With no backslash, as for an empty or missing value, the destination is searched for the log
    // instead.
    size_t slash = uninstaller.rfind('\\');
    std::string logFolder = slash == std::string::npos ? destination : uninstaller.substr(0, slash);
    WIN32_FIND_DATAA found;
    // Only the first .uns file found is shown.
    HANDLE search = FindFirstFileA((logFolder + "\\*.uns").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        Line("No uninstall log (.uns) in " + logFolder);
    } else {
        Line(std::string("Uninstall log ") + logFolder + "\\" + found.cFileName);
        Indented(driver::ReadTextFile(logFolder + "\\" + found.cFileName));
        FindClose(search);
    }
    return 0;
}

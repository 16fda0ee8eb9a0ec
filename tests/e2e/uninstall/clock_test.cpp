// The install under one clock and the removal under another, as a
// daylight-saving change or a new time zone makes them: two runs of this
// program in one prefix, with the wineserver started again between them
// under another TZ (clock_change.sh).
#include <gtest/gtest.h>

#include "uninstaller/exit_code_rules.h"
#include "wizard_session.h"

using namespace wizard;

namespace {

// The folder that the script's ~a names. Install checks the copied files in it, and Remove starts
// the uninstaller from it.
const char kApp[] = "C:\\Apps\\Clock";

// Any readable attributes count, so a folder exists as well as a file.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// Installs silently and prints the offset in effect, so that the output of the two runs shows
// which clocks were used. Bias is the minutes added to local time to get UTC, so its negation is
// the local offset; for example, a Bias of -60 prints 60.
TEST(Clock, Install) {
    std::string script =
        "[AppName]\r\n~n=Clock App\r\n~b=Clock App\r\n\r\n[Paths]\r\n~a=C:\\Apps\\Clock\r\n~i=Clock App\r\n~o=~a\r\n\r\n"
        "[Files]\r\n*.txt=~a\r\nVazararo.exe=~o\r\n\r\n[GroupIcons]\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n"
        "~r=0\r\n\r\n[Options]\r\n~z=1\r\n\r\n[0]\r\nWelcome.\r\n";
    std::string package = MakePackage("clock", script, {{"readme.txt", "r\r\n"}, {"notes.txt", "n\r\n"}});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(package, "Vazararo.exe")));
    driver::Process setup = driver::StartProgram(driver::JoinPath(package, "Setup.exe"), "/S", package);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(driver::WaitForExit(setup, driver::kStartTimeoutMs, &code));
    driver::EndProcess(setup);
    EXPECT_EQ(code, 0u);
    ASSERT_TRUE(Exists(std::string(kApp) + "\\readme.txt"));
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    printf("installed with the local offset %ld minutes from UTC\n", -zone.Bias);
}

TEST(Clock, Remove) {
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    printf("removing with the local offset %ld minutes from UTC\n", -zone.Bias);
    driver::Process p = driver::StartProgram(std::string(kApp) + "\\Vazararo.exe", "/S \"Clock App\" /LOG=C:\\clock.txt",
                                             "C:\\");
    DWORD code = 0xFFFF;
    ASSERT_TRUE(driver::WaitForExit(p, driver::kStartTimeoutMs, &code));
    driver::EndProcess(p);
    std::string report = driver::ReadTextFile("C:\\clock.txt");
    // Passing needs the completed exit code, no "Kept" in the report and both text files gone, so
    // the changed clock must not make any file be kept.
    EXPECT_EQ(code, static_cast<DWORD>(kExitCompleted)) << report;
    EXPECT_EQ(report.find("Kept"), std::string::npos) << report;
    EXPECT_FALSE(Exists(std::string(kApp) + "\\readme.txt")) << report;
    EXPECT_FALSE(Exists(std::string(kApp) + "\\notes.txt")) << report;
    EXPECT_NE(report.find("Uninstall successfully completed."), std::string::npos) << report;
}

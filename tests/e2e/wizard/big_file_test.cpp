// A package with one file far larger than a second's copy: the copying page
// shows a bar that follows the bytes, the window answers while the file is
// copied, and a close request during the copy ends the program after the run
// without leaving a cut-short file.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "wizard_session.h"

using namespace wizard;

namespace {

constexpr uint64_t kBigSize = 192ull << 20;
const char kDest[] = "C:\\Out\\Big";
const std::vector<PackageFile> kSmallFiles = {{"readme.txt", "Read me.\r\n"}, {"notes.txt", "Notes.\r\n"}};

// One package for both tests, made on first use: the big file comes first,
// the small ones after it, so that the run's later work is visible.
const std::string& Package() {
    static std::string folder;
    if (!folder.empty()) return folder;
    std::string script = DemoScript("Big", kDest, "~z=1\r\n~u=1\r\n");
    script.replace(script.find("*.txt=~a"), 8, "big.bin=~a\r\n*.txt=~a");
    folder = MakePackage("big", script, kSmallFiles);
    HANDLE f = CreateFileA(driver::JoinPath(folder, "big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                           nullptr);
    std::string block(1 << 20, 'b');
    DWORD put = 0;
    for (uint64_t left = kBigSize; left > 0; left -= block.size())
        WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &put, nullptr);
    CloseHandle(f);
    return folder;
}

uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

bool TemporaryCopyPresent() {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((std::string(kDest) + "\\~setup*.tmp").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

// Cheap reads only while the run goes on: listing the controls sends each a
// message and is slow enough under Wine to miss the bar's whole life.
HWND ProgressBar(const Session& s) { return FindWindowExA(s.window, nullptr, PROGRESS_CLASSA, nullptr); }

bool OkShown(const Session& s) {
    HWND ok = GetDlgItem(s.window, kOk);
    return ok && IsWindowVisible(ok);
}

void EmptyDestination() {
    std::string pattern = std::string(kDest) + "\\*";
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(pattern.c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((std::string(kDest) + "\\" + d.cFileName).c_str());
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

TEST(WizardBigFile, BarFollowsTheBytesAndTheWindowAnswersDuringTheCopy) {
    const std::string& package = Package();
    EmptyDestination();
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "AUTO", &why)) << why;
    WaitForPage(s, kReady);
    driver::ClickControl(s.window, kNext);

    HWND bar = nullptr;
    LRESULT range = -1, position = -1;
    DWORD slowest = 0, answers = 0, start = GetTickCount();
    while (!OkShown(s) && GetTickCount() - start < driver::kStartTimeoutMs) {
        DWORD asked = GetTickCount();
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(s.window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) ++answers;
        slowest = std::max(slowest, GetTickCount() - asked);
        if (HWND found = ProgressBar(s)) {
            bar = found;
            // The bar may go between finding it and asking it (answers 0 then);
            // neither figure ever falls while it is there.
            range = std::max(range, SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
            position = std::max(position, SendMessageA(bar, PBM_GETPOS, 0, 0));
        }
        Sleep(20);
    }
    if (!OkShown(s)) {
        Stop(s);
        FAIL() << "the run did not end";
    }
    Snapshot(s, "big-file-completed");
    EXPECT_NE(bar, nullptr) << "no progress bar on the copying page";
    LRESULT total = static_cast<LRESULT>(kBigSize + 10 + 8);
    EXPECT_EQ(range, total);
    EXPECT_EQ(position, total) << "the bar's last position";
    EXPECT_FALSE(IsWindow(bar)) << "the bar outlived the run";
    // Lenient: the benchmark's probe gives the real figure.
    EXPECT_LT(slowest, 2000u) << answers << " answers during the run";
    EXPECT_EQ(SizeOf(std::string(kDest) + "\\big.bin"), kBigSize);

    driver::ClickControl(s.window, kOk);
    EXPECT_TRUE(WaitForEnd(s));
    Stop(s);
}

TEST(WizardBigFile, CloseDuringTheCopyEndsTheProgramAfterTheRunWithoutACutShortFile) {
    const std::string& package = Package();
    EmptyDestination();
    // An older copy to replace: the new one is written under a temporary name.
    CreateDirectoryA("C:\\Out", nullptr);
    CreateDirectoryA(kDest, nullptr);
    driver::WriteTextFile(std::string(kDest) + "\\big.bin", "an older version");
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "AUTO", &why)) << why;
    WaitForPage(s, kReady);
    driver::ClickControl(s.window, kNext);
    DWORD start = GetTickCount();
    while (!TemporaryCopyPresent() && GetTickCount() - start < driver::kStepTimeoutMs) Sleep(10);
    EXPECT_TRUE(TemporaryCopyPresent()) << "the big file's copy was not seen under way";
    driver::PostClose(s.window);

    EXPECT_TRUE(WaitForEnd(s, driver::kStartTimeoutMs)) << "the program did not end after the run";
    Stop(s);
    EXPECT_EQ(SizeOf(std::string(kDest) + "\\big.bin"), kBigSize);
    EXPECT_FALSE(TemporaryCopyPresent()) << "a temporary copy was left behind";
    for (const PackageFile& f : kSmallFiles)
        EXPECT_EQ(driver::ReadTextFile(driver::JoinPath(kDest, f.name)), f.text) << "the run stopped early";
}

}  // namespace

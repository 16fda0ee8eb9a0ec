/*
 * Windows tests of CopyProgramFiles run against real folders: each test writes a package folder,
 * interprets a [Files] section through InterpretInstallPass, runs the copy, then checks the
 * destination's files, the error lines gathered in EngineWindow.PageBody and InstallFailed. SetUp
 * resets the engine, gives it the package folder and a destination, and opens progress reporting
 * with kProgressBegin; TearDown closes it with kProgressEnd, so every copy runs between the two.
 * Failures are provoked by holding files open without sharing, read-only attributes, or a file
 * where a folder is expected. The last tests check the progress bar's range and position and that
 * the window keeps answering during a long copy.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "engine_fixture.h"
#include "install/copy_files.h"
#include "install/install_run.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"

namespace {

using Names = std::set<std::string>;

// What the copy step needs Windows for: attributes, sharing, the message queue,
// the progress bar and the copy call itself. Its decisions are tested natively
// (copy_step_test).

// A package folder as the installer is started in, and an empty destination.
class CopyFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        // A "/" in a parameterized test's name would otherwise split the scratch name into two
        // folder levels.
        for (char& c : name)
            if (c == '/') c = '_';
        // Reusing a name empties the folder, so a rerun of the same test starts from empty package
        // and destination folders.
        pkg = ScratchFolder(name + "_pkg");
        dest = ScratchFolder(name + "_dest");
        SetupState.SourceFolder = Text(pkg + "\\");
        SetupVariables.a = Text(dest);
        ReportProgress(kProgressBegin);
    }
    void TearDown() override { ReportProgress(kProgressEnd); }
    // Writes each file with the content "package <name>", so a copied file can be told from one
    // already in the destination; only the part before the last "\" is made as a folder, in one
    // call.
    void Package(const Names& files) {
        for (const std::string& f : files) {
            size_t slash = f.rfind('\\');
            if (slash != std::string::npos) MakeFolder(pkg + "\\" + f.substr(0, slash));
            WriteFileText(pkg + "\\" + f, "package " + f);
        }
    }
    std::string pkg, dest;
};

TEST_F(CopyFilesTest, StarStarCopiesTopLevelFilesButNotTheInstallersOwnHiddenOrDotFiles) {
    Package({"App.exe", "Readme.txt", "NoExt", "setup.EXE", "Install.ISU", "SETUP.isu", "install.exe", ".profile",
             "Hidden.dat", "Sub\\Inner.txt"});
    // Hidden is set after writing, since WriteFileText cannot set attributes.
    SetFileAttributesA((pkg + "\\Hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    InterpretInstallPass("[Files]\r\n*.*=~a\r\n");
    CopyProgramFiles();
    // Of ten packaged names only three arrive: the installer's own setup/install .exe and .isu
    // files in any case, the dot file, the hidden file and the subfolder are all left out.
    EXPECT_EQ(FilesIn(dest), (Names{"App.exe", "Readme.txt", "NoExt"}));
    EXPECT_FALSE(FolderExists(dest + "\\Sub"));
    EXPECT_EQ(ReadFileText(dest + "\\App.exe"), "package App.exe");
    EXPECT_FALSE(InstallFailed());
}

TEST_F(CopyFilesTest, EveryFoundItemGivesOneTickAndTickDispatchesOneMessage) {
    Package({"a.txt", "b.txt", "Setup.exe", "Sub\\c.txt"});
    CountingWindow window;
    // Fifty messages are more than the ticks expected, so the queue never runs dry and the count
    // equals the number of ticks.
    for (int k = 0; k < 50; ++k) PostMessageA(window.hwnd, WM_USER, 0, 0);
    // A stopped clock: on a loaded machine the copy's timed report would otherwise
    // pump every pending message, and the count would measure the machine's speed.
    SetProgressClock([]() -> uint32_t { return 0; });
    InterpretInstallPass("[Files]\r\n*.*=~a\r\n");
    CopyProgramFiles();
    SetProgressClock(nullptr);
    // a.txt, b.txt, Setup.exe, Sub, "." and "..": skipped items tick too.
    EXPECT_EQ(CountingWindow::userMessages, 6);
}

TEST_F(CopyFilesTest, FailuresBecomeErrorLinesNamingFileAndReason) {
    Package({"a.txt", "b.txt"});
    WriteFileText(dest + "\\a.txt", "in use");
    HANDLE held = CreateFileA((dest + "\\a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Three lines, two error lines: a.txt is held and fails with access denied, Missing.dll fails
    // as not found with only its source named, and *.none matches nothing and adds no line; b.txt
    // is still copied.
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\nMissing.dll=~a\r\n*.none=~a\r\n");
    CopyProgramFiles();
    CloseHandle(held);

    // Each error line in the page body begins with "\r", so the expected text is the lines joined
    // with no separator.
    std::string body(EngineWindow.PageBody.view());
    EXPECT_EQ(body, "\rERROR: Cannot copy " + pkg + "\\a.txt to " + dest + "\\a.txt: " +
                        SystemText(ERROR_ACCESS_DENIED) + "\rERROR: Cannot copy " + pkg +
                        "\\Missing.dll: " + SystemText(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ReadFileText(dest + "\\a.txt"), "in use");
    EXPECT_EQ(ReadFileText(dest + "\\b.txt"), "package b.txt");
    EXPECT_EQ(FilesIn(dest), (Names{"a.txt", "b.txt"})) << "a temporary copy was left behind";
    EXPECT_TRUE(InstallFailed());
}

// A file in the way that cannot be replaced keeps its content, and the copy
// made to replace it goes, even when it took the read-only attribute of the
// package's file.
TEST_F(CopyFilesTest, AFileThatCannotBeReplacedKeepsItsContentAndNoCopyStays) {
    struct Case {
        const char* name;
        bool readOnlyDestination;  // else held open without sharing
    };
    for (Case c : {Case{"read-only destination", true}, Case{"destination in use", false}}) {
        SCOPED_TRACE(c.name);
        // ResetEngine clears what SetUp set, which is why the source folder and destination are
        // given again below, and progress is begun again.
        ResetEngine();
        ReportProgress(kProgressBegin);
        std::string folder = ScratchFolder(std::string("cannot_replace_") + (c.readOnlyDestination ? "ro" : "held"));
        std::string from = pkg + "\\a.txt", to = folder + "\\a.txt";
        WriteFileText(from, "package");
        // A read-only package file makes the replacing copy read-only too, the case where a
        // leftover copy would be hardest to remove.
        SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_READONLY);
        WriteFileText(to, "the user's");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.readOnlyDestination)
            SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_READONLY);
        else
            held = CreateFileA(to.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        SetupState.SourceFolder = Text(pkg + "\\");
        SetupVariables.a = Text(folder);
        InterpretInstallPass("[Files]\r\na.txt=~a\r\n");
        CopyProgramFiles();
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        // Both attributes are set back before the checks, so neither file stays read-only once the
        // case ends.
        SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(std::string(EngineWindow.PageBody.view()),
                  "\rERROR: Cannot copy " + from + " to " + to + ": " + SystemText(ERROR_ACCESS_DENIED));
        EXPECT_EQ(ReadFileText(to), "the user's");
        EXPECT_EQ(FilesIn(folder), Names{"a.txt"}) << "a temporary copy was left behind";
    }
}

TEST_F(CopyFilesTest, ABackupThatFailsIsAnErrorLineAndKeepsTheFile) {
    Package({"Options.ini"});
    WriteFileText(dest + "\\Options.ini", "user settings");
    // Held without sharing, the file to back up cannot be read (error 32).
    HANDLE held = CreateFileA((dest + "\\Options.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The "^" line makes the copy back up the existing file first; the expected name
    // Options_backup_0.ini is built from the original's base name and extension.
    InterpretInstallPass("[Files]\r\n^Options.ini=~a\r\n");
    CopyProgramFiles();
    CloseHandle(held);
    EXPECT_EQ(std::string(EngineWindow.PageBody.view()),
              "\rERROR: Cannot back up " + dest + "\\Options.ini to " + dest +
                  "\\Options_backup_0.ini: " + SystemText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadFileText(dest + "\\Options.ini"), "user settings");
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyFilesTest, AFolderThatCannotBeCreatedIsAnErrorLineOnce) {
    Package({"a.txt", "b.ini"});
    std::string blocker = dest + "\\NotAFolder";
    WriteFileText(blocker, "a file where a folder should be");
    // The destination is an existing file, so making it a folder fails with ERROR_ALREADY_EXISTS;
    // that line appears once, and each file of both [Files] lines then fails on its own with
    // ERROR_PATH_NOT_FOUND.
    SetupVariables.a = Text(blocker);
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\n*.ini=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(std::string(EngineWindow.PageBody.view()),
              "\rERROR: Cannot create the folder " + blocker + ": " + SystemText(ERROR_ALREADY_EXISTS) +
                  "\rERROR: Cannot copy " + pkg + "\\a.txt to " + blocker +
                  "\\a.txt: " + SystemText(ERROR_PATH_NOT_FOUND) + "\rERROR: Cannot copy " + pkg + "\\b.ini to " +
                  blocker + "\\b.ini: " + SystemText(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyFilesTest, ManyFailuresAreSummedUpAfterFiveLines) {
    Names files;
    std::vector<HANDLE> held;
    for (int k = 0; k < 8; ++k) {
        std::string name = "f" + std::to_string(k) + ".txt";
        files.insert(name);
        WriteFileText(dest + "\\" + name, "in use");
        held.push_back(CreateFileA((dest + "\\" + name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
    }
    Package(files);
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\n");
    CopyProgramFiles();
    for (HANDLE h : held) CloseHandle(h);
    // Ending the failure step and reporting the next step's status is what writes the summary:
    // eight failures, five listed, 8 - 5 = 3 summed up, placed just before the next step's line.
    EndFailureStep();
    ReportProgress(kProgressStatus, kLineKindStep, "Copy Program Files");
    std::string body(EngineWindow.PageBody.view());
    size_t errors = 0;
    // Each search resumes one past the last match, so every "\rERROR: Cannot copy" is counted
    // once.
    for (size_t at = body.find("\rERROR: Cannot copy"); at != std::string::npos; at = body.find("\rERROR: Cannot copy", at + 1))
        ++errors;
    EXPECT_EQ(errors, 5u);
    EXPECT_NE(body.find("\rERROR: 3 more failures not listed\rCopy Program Files"), std::string::npos) << body;
}

// Writes size bytes of 'b' in pieces of at most 1 MiB: 1000 bytes take one write, 3 MiB take three
// full ones. A failed ASSERT only returns from this helper, not from the calling test.
void WriteSized(const std::string& path, size_t size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
    std::string block(1 << 20, 'b');
    for (size_t left = size; left > 0;) {
        DWORD n = static_cast<DWORD>(left < block.size() ? left : block.size()), put = 0;
        ASSERT_TRUE(WriteFile(f, block.data(), n, &put, nullptr));
        left -= n;
    }
    CloseHandle(f);
}

uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    // Joins the two 32-bit halves of the size; a file whose attributes cannot be read counts as 0.
    return (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

TEST_F(CopyFilesTest, BarCountsTheBytesCopiedAndGoesAtTheEnd) {
    WriteSized(pkg + "\\small.dat", 1000);
    WriteSized(pkg + "\\large.dat", 3 << 20);  // copied on the helper thread
    WriteSized(pkg + "\\Options.ini", 10);
    WriteFileText(dest + "\\Options.ini", "kept");
    CountingWindow window;
    // The bar must be made as a child of this window, as the GetParent check below requires; the
    // handle is cleared at the end so later tests do not reach the destroyed window.
    EngineWindow.MainWindowHandle = window.hwnd;
    ReportProgress(kProgressBegin);
    InterpretInstallPass("[Files]\r\n*.dat=~a\r\n^Options.ini=~a\r\n");
    CopyProgramFiles();

    HWND bar = static_cast<HWND>(EngineWindow.ControlSlots[kSlotProgressBar]);
    ASSERT_NE(bar, nullptr);
    char cls[64] = "";
    GetClassNameA(bar, cls, sizeof cls);
    EXPECT_STREQ(cls, PROGRESS_CLASSA);
    EXPECT_EQ(GetParent(bar), window.hwnd);
    EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE);
    // 1000 + 3 145 728 + 4 = 3 146 732, where 4 is the size of the "kept" file already in the
    // destination; the package's 10-byte Options.ini adds nothing to the total.
    LRESULT total = 1000 + (3 << 20) + 4;
    // With FALSE, PBM_GETRANGE returns the high limit; a position equal to it means the bar ended
    // full.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), total);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), total);
    EXPECT_EQ(SizeOf(dest + "\\large.dat"), 3u << 20);

    ReportProgress(kProgressEnd);
    // kProgressEnd destroys the bar and empties its slot.
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(EngineWindow.ControlSlots[kSlotProgressBar], nullptr);
    EngineWindow.MainWindowHandle = nullptr;
}

// Shared with the probe thread: stop is written by this thread through InterlockedExchange, while
// answers and slowest are written only by the probe and read after it has ended.
struct AnswerProbe {
    HWND window;
    volatile LONG stop;
    DWORD answers, slowest;
};

DWORD WINAPI ProbeAnswers(LPVOID data) {
    AnswerProbe* p = static_cast<AnswerProbe*>(data);
    while (!p->stop) {
        DWORD start = GetTickCount();
        DWORD_PTR result;
        // WM_NULL is answered only when the window's thread takes sent messages, so took measures
        // how long the copy kept it from answering, up to the ten-second timeout.
        SendMessageTimeoutA(p->window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
        DWORD took = GetTickCount() - start;
        if (took > p->slowest) p->slowest = took;
        ++p->answers;
        Sleep(20);
    }
    return 0;
}

// Another thread asks the window for an answer every 20 ms while one large
// file is copied; a window that waited for the whole file would answer late.
TEST_F(CopyFilesTest, WindowAnswersWhileALargeFileIsCopied) {
    // 256 MiB keeps the copy running long enough for many questions to be asked during it.
    WriteSized(pkg + "\\large.dat", 256 << 20);
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    ReportProgress(kProgressBegin);
    InterpretInstallPass("[Files]\r\nlarge.dat=~a\r\n");

    AnswerProbe probe = {window.hwnd, 0, 0, 0};
    HANDLE thread = CreateThread(nullptr, 0, ProbeAnswers, &probe, 0, nullptr);
    DWORD start = GetTickCount();
    CopyProgramFiles();
    DWORD copyTime = GetTickCount() - start;
    InterlockedExchange(&probe.stop, 1);
    // A question sent as the copy ended waits for this thread: answer it
    // while waiting, or it would count as ten seconds late.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 15000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(thread);

    EXPECT_EQ(SizeOf(dest + "\\large.dat"), 256u << 20);
    // A lenient bound: the benchmark measures the real figure.
    EXPECT_LT(probe.slowest, 1000u) << "copy took " << copyTime << " ms, " << probe.answers << " answers";
    // About one answer per second of copying at least: a 3500 ms copy needs 3 answers.
    EXPECT_GE(probe.answers, copyTime / 1000) << "copy took " << copyTime << " ms";
    // RecordProperty adds the two figures to the test's XML report.
    RecordProperty("copy_ms", static_cast<int>(copyTime));
    RecordProperty("slowest_answer_ms", static_cast<int>(probe.slowest));
    EngineWindow.MainWindowHandle = nullptr;
}

}  // namespace

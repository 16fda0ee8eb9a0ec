/*
 * Integration tests that write uninstall entries to the real registry under HKEY_LOCAL_MACHINE,
 * and uninstall logs and install records to real files. Each test resets the engine and opens
 * progress so that error lines collect in EngineWindow.PageBody. It then sets SetupVariables such
 * as n, u, o and a, and script sections through InterpretInstallPass, before calling
 * WriteUninstallEntry, WriteUninstallLog or WriteInstallRecord and reading back values, file text,
 * the error lines and InstallFailed.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "install/install_run.h"
#include "install/run_failures.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "install/uninstall_entry.h"
#include "install/uninstall_log.h"
#include "script/setup_variables.h"
#include "support/registry.h"
#include "state/setup_state.h"
#include "uninstall_data/data_digest.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/log_format.h"

namespace {

// Ends in a backslash so that an entry name can be appended directly.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Value(const std::string& entry, const char* name) {
    return std::string(RegReadString(RegRoot::LocalMachine, Text(kUninstallKey + entry), name).view());
}

class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        ReportProgress(kProgressBegin);
    }
    void TearDown() override { ReportProgress(kProgressEnd); }
};

// The entry is named by u when set, else by n; a bare "\App" destination has no parent and gives
// an empty LastInstallPath.
TEST_F(UninstallTest, RegistryEntryShapes) {
    struct Case {
        const char* n;
        const char* u;
        const char* o;
        const char* a;
        const char* entry;
        const char* command;
        const char* lastInstall;
    } cases[] = {
        {"My App", "", "C:\\Windows", "C:\\Program Files\\App", "My App",
         "\"C:\\Windows\\Vazararo.exe\" \"My App\"", "C:\\Program Files"},
        {"My App", "MyApp", "C:\\Windows", "C:\\App", "MyApp", "C:\\Windows\\Vazararo.exe", "C:"},
        {"Plain", "", "", "\\App", "Plain", "\"Vazararo.exe\" \"Plain\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetupVariables.n = c.n;
        SetupVariables.u = c.u;
        SetupVariables.o = c.o;
        SetupVariables.a = c.a;
        PathLogValues.i = "My Group";
        WriteUninstallEntry(0);
        EXPECT_EQ(Value(c.entry, "DisplayName"), c.entry);
        EXPECT_EQ(Value(c.entry, "UninstallString"), c.command);
        EXPECT_EQ(Value(c.entry, "LastInstallPath"), c.lastInstall);
        EXPECT_EQ(Value(c.entry, "LastIconPath"), "My Group");
    }
    EXPECT_FALSE(InstallFailed());
}

// The values a deployment system reads, with the types the real registry keeps.
TEST_F(UninstallTest, ValuesForDeploymentWithTheirTypes) {
    SetupVariables.n = "Fleet App";
    SetupVariables.o = "C:\\Common\\Fleet";
    SetupVariables.a = "C:\\Apps\\Fleet";
    InterpretInstallPass("[Version]\r\n~v=3.2\r\n~p=Morvel\r\n~h=https://example.invalid/\r\n"
                         "[Files]\r\n*.*=~a\r\nFleet.exe=~a\r\n");
    // The argument is the byte count: 2049 bytes round up to 3 KB, the EstimatedSize expected
    // below.
    WriteUninstallEntry(2049);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kUninstallKey) + "Fleet App").c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    const struct {
        const char* name;
        DWORD type;
        std::string data;
    } cases[] = {
        {"InstallLocation", REG_SZ, "C:\\Apps\\Fleet"},
        {"DisplayIcon", REG_SZ, "C:\\Apps\\Fleet\\Fleet.exe"},
        {"EstimatedSize", REG_DWORD, std::string("\3\0\0\0", 4)},
        {"NoModify", REG_DWORD, std::string("\1\0\0\0", 4)},
        {"NoRepair", REG_DWORD, std::string("\1\0\0\0", 4)},
        {"QuietUninstallString", REG_SZ, "\"C:\\Common\\Fleet\\Vazararo.exe\" /S \"Fleet App\""},
        {"DisplayVersion", REG_SZ, "3.2"},
        {"Publisher", REG_SZ, "Morvel"},
        {"URLInfoAbout", REG_SZ, "https://example.invalid/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char data[512];
        DWORD type = 0, size = sizeof data;
        ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        // The size of REG_SZ data includes its terminating null, which is dropped before
        // comparing. DWORDs are compared as their four little-endian bytes.
        std::string got(data, size);
        if (type == REG_SZ && !got.empty() && got.back() == '\0') got.pop_back();
        EXPECT_EQ(got, c.data);
    }
    RegCloseKey(key);
    EXPECT_FALSE(InstallFailed());
}

// A second install overwrites its own values but does not clear the key: a value it never writes
// survives, while LastInstallPath takes the new parent.
TEST_F(UninstallTest, SecondInstallOverwritesItsValuesAndKeepsOthers) {
    SetupVariables.n = "Again";
    SetupVariables.a = "C:\\One\\App";
    WriteUninstallEntry(0);
    RegWriteString(RegRoot::LocalMachine, Text(std::string(kUninstallKey) + "Again"), "Other", "kept");
    SetupVariables.a = "C:\\Two\\App";
    WriteUninstallEntry(0);
    EXPECT_EQ(Value("Again", "LastInstallPath"), "C:\\Two");
    EXPECT_EQ(Value("Again", "Other"), "kept");
}

// ~n=App, ~o=~w, ~a=~1\App, *.*=~a, installed to C:\App with no box checked.
TEST_F(UninstallTest, LogOfTheMinimalExampleByteForByte) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    SetupVariables.n = "App";
    SetupVariables.o = windows;
    PathLogValues.a = "C:\\App";
    PathLogValues.o = "~w";
    SetupVariables.a = "C:\\App";
    InterpretInstallPass("[Files]\r\n*.*=~a\r\n");
    IconChoices boxes;
    std::string log = std::string(windows) + "\\App.uns";
    // Longer earlier content must not leave a tail behind the new log.
    WriteFileText(log, "an older, longer log that must be replaced entirely");
    WriteUninstallLog(boxes);
    EXPECT_EQ(ReadFileText(log),
              "[DelApp]\r\n~n=App\r\n\r\n[DelPaths]\r\n~a=C:\\App\r\n~i=\r\n~o=~w\r\n~t=\r\n~w=\r\n\r\n"
              "[DelFiles]\r\n*.*=~a\r\nApp.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n");
    EXPECT_FALSE(InstallFailed());
}

TEST_F(UninstallTest, LogFollowsTheCheckBoxesAndNoShortcuts) {
    std::string folder = ScratchFolder("uninstall_log");
    SetupVariables.n = "Tool";
    SetupVariables.o = Text(folder);
    SetupVariables.a = "C:\\App";
    // Read from the expected text: the '^' prefix is gone from the log, Vazararo.exe is not
    // listed, and the help file brings its .gid and .FTS files with it. Ticking the group and
    // desktop boxes adds ~d for the first icon, and the group icons are logged under ~i until
    // NoShortcuts is set.
    InterpretInstallPass(
        "[Files]\r\n^Options.ini=~a\r\nVazararo.exe=~o\r\nHelp\\Manual.hlp=~a\r\n"
        "[GroupIcons]\r\nTool=My Tool>C:\\App\\Tool.exe\r\n!Uninstall=My Tool>Vazararo.exe\r\n");
    IconChoices boxes = TickedBoxes(true, false, true);
    const std::string head =
        "[DelApp]\r\n~n=Tool\r\n\r\n[DelPaths]\r\n~a=\r\n~i=\r\n~o=\r\n~t=\r\n~w=\r\n\r\n"
        "[DelFiles]\r\nOptions.ini=~a\r\nHelp\\Manual.hlp=~a\r\nHelp\\Manual.gid=~a\r\nHelp\\Manual.FTS=~a\r\n"
        "Tool.uns=~o\r\n";
    const std::string tail = "\r\n[DelSpecialIcons]\r\n~d=Tool\r\n\r\n[DelOptions]\r\n";

    WriteUninstallLog(boxes);
    EXPECT_EQ(ReadFileText(folder + "\\Tool.uns"),
              head + "\r\n[DelGroupIcons]\r\nTool=~i\r\n!Uninstall=~i\r\n" + tail);

    SetupScript.NoShortcuts = true;
    WriteUninstallLog(boxes);
    EXPECT_EQ(ReadFileText(folder + "\\Tool.uns"), head + tail);
}

TEST_F(UninstallTest, ValuesThatCannotBeWrittenAreErrorsWithTheSystemsReason) {
    // A name far beyond the registry's limit for one key.
    std::string name(300, 'N');
    std::string key = kUninstallKey + name;
    HKEY h;
    // The W call, as the installer makes it: Wine answers an over-long name
    // there with another code than through the A call.
    std::wstring wideKey(key.begin(), key.end());
    // The test stops here if this system does accept the name, since the failures it checks would
    // then not happen.
    LONG code = RegCreateKeyExW(HKEY_LOCAL_MACHINE, wideKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    ASSERT_NE(code, ERROR_SUCCESS) << "this system takes a key name of 300 characters";
    SetupVariables.n = Text(name);
    SetupVariables.a = "C:\\App";
    WriteUninstallEntry(0);
    // Each value is tried; the step names its first few failures and sums up the rest.
    std::string lines;
    // With no version section, ten values are tried; the first five are listed with the system's
    // reason.
    for (const char* value : {"DisplayName", "UninstallString", "LastInstallPath", "LastIconPath", "InstallLocation"})
        lines += "\rERROR: Cannot write the registry value HKEY_LOCAL_MACHINE\\" + key + "\\" + value + ": " +
                 SystemText(code);
    // Closing the step adds the summary for the five that were not listed.
    EndFailureStep();
    EXPECT_EQ(std::string(EngineWindow.PageBody.view()), lines + "\rERROR: 5 more failures not listed");
    EXPECT_TRUE(InstallFailed());
}

// The log's folder is made when no file went there; one that cannot be made is an error.
TEST_F(UninstallTest, ALogFolderIsMadeOrItsFailureIsAnError) {
    std::string folder = ScratchFolder("logfolder");
    SetupVariables.n = "App";
    // Two missing levels, Vendor and Logs, must both be made, and no error line may be written.
    SetupVariables.o = Text((folder + "\\Vendor\\Logs").c_str());
    IconChoices boxes;
    WriteUninstallLog(boxes);
    EXPECT_EQ(std::string(EngineWindow.PageBody.view()), "");
    EXPECT_TRUE(FileExists(folder + "\\Vendor\\Logs\\App.uns"));

    // The reset clears the first half's state, so the failure checked below is the second call's
    // own.
    ResetEngine();
    WriteFileText(folder + "\\plain.txt", "x");
    SetupVariables.n = "App";
    // A folder cannot be made below a plain file, so the log cannot be written.
    SetupVariables.o = Text((folder + "\\plain.txt\\Logs").c_str());
    WriteUninstallLog(boxes);
    EXPECT_FALSE(FileExists(folder + "\\plain.txt\\Logs\\App.uns"));
    EXPECT_TRUE(InstallFailed());
}

// Cut to the platform's limit the name would lose ".uns"; no file is written
// under such a name.
TEST_F(UninstallTest, ALogNameLongerThanTheLimitIsAnError) {
    std::string folder = ScratchFolder("longlog");
    struct Case {
        size_t nameLength;
        bool written;
    } cases[] = {{259, true}, {260, false}, {400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameLength);
        ResetEngine();
        ReportProgress(kProgressBegin);
        SetupVariables.o = folder.c_str();
        // The folder name, "\", then ~n and ".uns".
        std::string n(c.nameLength - folder.size() - 5, 'n');
        SetupVariables.n = n.c_str();
        WriteUninstallLog(TickedBoxes());
        EXPECT_EQ(FilesIn(folder).size(), c.written ? 1u : 0u);
        EXPECT_EQ(InstallFailed(), !c.written);
        if (!c.written)
            EXPECT_EQ(std::string(EngineWindow.PageBody.view()),
                      "\rERROR: Cannot create the uninstall log " + folder + "\\" + n +
                          ".uns: the name is longer than 259 characters");
        // The folder is emptied between cases so that each one counts only its own file.
        RemoveTree(folder);
        MakeFolder(folder);
    }
}

// ~o may be a folder users can write: an upgrade takes the earlier record's
// lines only when the entry's digest proves that record, or when the entry is
// from before digests and has none. A record changed since (here to make the
// uninstaller remove a folder the install never made) is replaced, not merged.
TEST_F(UninstallTest, AnEarlierRecordIsMergedOnlyWhenTheEntryProvesIt) {
    std::string folder = ScratchFolder("record_merge");
    InstallRecord earlier;
    AddRecordItem(earlier, RecordKind::Folder, "C:\\Earlier\\Data");
    const Text proven = InstallRecordText(earlier);
    InstallRecord tampered = earlier;
    AddRecordItem(tampered, RecordKind::Folder, "C:\\Users\\Victim\\Documents");
    const Text changed = InstallRecordText(tampered);
    struct Case {
        const char* n;
        const Text* onDisk;
        const char* stored;  // nullptr: no value, as an entry from before digests
        bool merged;
    } cases[] = {
        {"Proven", &proven, "digest", true},
        {"BeforeDigests", &proven, nullptr, true},
        {"Changed", &changed, "digest", false},
        {"NoRecordDigest", &proven, "0123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ResetEngine();
        ReportProgress(kProgressBegin);
        SetupVariables.n = c.n;
        SetupVariables.o = folder.c_str();
        Text name = InstallRecordName(SetupVariables.o, SetupVariables.n);
        WriteFileText(std::string(name.view()), std::string(c.onDisk->view()));
        if (c.stored) {
            // The word "digest" stands for a real DataDigestText of the proven record; any other
            // string is stored as it is.
            Text value = std::string(c.stored) == "digest" ? DataDigestText("log", proven.view()) : Text(c.stored);
            RegWriteString(RegRoot::LocalMachine, UninstallKey(UninstallEntryName(SetupVariables.n, Text())),
                           kDataDigestValue, value);
        }
        InstallRecord now;
        AddRecordItem(now, RecordKind::Destination, "C:\\Now\\App");
        // WriteInstallRecord returns the text it wrote, which must match the file byte for byte.
        Text written = WriteInstallRecord(now);
        std::string onDisk = ReadFileText(std::string(name.view()));
        EXPECT_EQ(onDisk, std::string(written.view()));
        EXPECT_NE(onDisk.find("C:\\Now\\App"), std::string::npos);
        EXPECT_EQ(onDisk.find("C:\\Earlier\\Data") != std::string::npos, c.merged);
        // The added folder never reaches the new record in any case, whether or not the earlier
        // lines were merged.
        EXPECT_EQ(onDisk.find("Victim"), std::string::npos);
        std::string body(EngineWindow.PageBody.view());
        if (c.merged)
            EXPECT_EQ(body, "");
        else
            EXPECT_EQ(body, "\rERROR: The install record " + std::string(name.view()) +
                                " was changed after the last install; it is replaced, not merged");
    }
}

}  // namespace

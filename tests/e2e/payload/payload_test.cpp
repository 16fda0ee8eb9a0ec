// Single-file installers: the same package installed silently from its folder
// and from one packed Setup.exe alone in a folder gives the same files, times
// and log lines; a changed byte in a file's data, in the table, a file cut
// short, or a table naming what Windows cannot hold (names that differ only in
// case, a device name, a trailing dot; the CRCs fixed up) gives an ERROR line,
// exit code 1 and nothing damaged left.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"
#include "install/payload_toc.h"
#include "tests/unit/install/payload_table_edit.h"
#include "tools/isutool/cli.h"

namespace {

constexpr uint64_t kBigSize = 200ull << 20;

// Noise does not compress: the big file goes into a stored block, which
// packs in seconds even under emulation.
bool WriteNoise(const std::string& path, uint64_t size, uint32_t seed) {
    // Without FILE_SHARE flags the file is held exclusively while it is written; CREATE_ALWAYS
    // cuts any earlier file to empty first.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    // 1 << 18 words of 4 bytes make 1 MiB per pass; the last write takes only the first n bytes,
    // so the file is exactly size bytes, e.g. noise.bin's 200000 is one partial pass.
    std::vector<uint32_t> block(1 << 18);
    DWORD put = 0;
    for (uint64_t left = size; left > 0;) {
        for (uint32_t& v : block) {
            // A xorshift step on the seed, carried on from block to block so each block differs; a
            // zero seed would stay zero, and both callers pass non-zero seeds.
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            v = seed;
        }
        // n is at most one block, so the cast to DWORD cannot cut a count, even for the 200 MiB
        // file.
        DWORD n = static_cast<DWORD>(std::min<uint64_t>(left, block.size() * 4));
        WriteFile(f, block.data(), n, &put, nullptr);
        left -= n;
    }
    CloseHandle(f);
    return true;
}

std::string Prose(size_t size) {
    std::string s;
    // Lines cycle through 50 numbers, so the text repeats and compresses well, unlike the noise;
    // the loop overshoots by part of a line and substr cuts it back to exactly size, e.g. size 0
    // gives "".
    for (int n = 0; s.size() < size; ++n) s += "Line " + std::to_string(n % 50) + " of the manual.\r\n";
    return s.substr(0, size);
}

int Pack(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream o, e;
    // The tool runs in this process; its standard output is dropped and only its error text is
    // handed back, for the messages the tests look for.
    int code = IsutoolMain(args, o, e);
    if (err) *err = e.str();
    return code;
}

struct Installed {
    std::string bytes;  // a digest for the big file
    // Zero for folders (see Walk), so only files' times take part in the comparison.
    FILETIME written;
    DWORD attributes;
};
using Tree = std::map<std::string, Installed>;

std::wstring W(const std::string& utf8) {
    // With length -1 the count includes the terminating null, so the string gets n - 1 characters:
    // "ab" gives n = 3 and a length of 2; empty input or a failure (n of 0 or 1) leaves it empty
    // and skips the second call.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    // The same scheme as W in the other direction: n counts the null, which the string's own
    // terminator slot takes.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], n, nullptr, nullptr);
    return text;
}

// A name in other letters than the legacy code page's, through the W calls.
void WriteUtf8Named(const std::string& utf8Path, const std::string& bytes) {
    HANDLE f = CreateFileW(W(utf8Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << utf8Path;
    DWORD put = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(f);
}

// The file's bytes, or for a large one its size and a digest.
std::string Contents(const std::string& utf8Path) {
    // Opened through W so names outside the legacy code page reach the wide API; a file that
    // cannot be opened reads as "<unreadable>", which fails any comparison with expected bytes.
    HANDLE f = CreateFileW(W(utf8Path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<unreadable>";
    std::vector<char> block(1 << 20);
    std::string bytes;
    // The digest runs over every byte, while the bytes themselves are kept only while the total
    // stays within 100000.
    uint64_t sum = 1469598103934665603ull, size = 0;
    DWORD got = 0;
    while (ReadFile(f, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) sum = (sum ^ static_cast<unsigned char>(block[i])) * 1099511628211ull;
        if (size + got <= 100000) bytes.append(block.data(), got);
        size += got;
    }
    CloseHandle(f);
    // Small files compare byte for byte; larger ones by text such as "300000 bytes, " and the
    // digest, as for a.dll at 300000 bytes.
    return size <= 100000 ? bytes : std::to_string(size) + " bytes, " + std::to_string(sum);
}

void Walk(const std::string& folder, const std::string& below, Tree& tree) {
    WIN32_FIND_DATAW d;
    // Keys are paths relative to the first folder, joined with backslashes; std::map keeps them
    // sorted, so two trees line up entry by entry.
    HANDLE h = FindFirstFileW(W(folder + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = Utf8(d.cFileName);
        if (name == "." || name == "..") continue;
        std::string path = folder + "\\" + name;
        bool dir = d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        Installed& entry = tree[below + name];
        entry.attributes = d.dwFileAttributes;
        // Folders get a zero time and "<folder>", so they compare by name and attributes only.
        entry.written = dir ? FILETIME{} : d.ftLastWriteTime;
        entry.bytes = dir ? "<folder>" : Contents(path);
        // Recursion adds the folder's name and a backslash to the prefix, e.g. "Data\Deep\b.txt".
        if (dir) Walk(path, below + name + "\\", tree);
    } while (FindNextFileW(h, &d));
    FindClose(h);
}

Tree TreeOf(const std::string& folder) {
    Tree tree;
    Walk(folder, "", tree);
    return tree;
}

struct SetupRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<std::string> logged;  // after the log's three header lines
};

// Setup.exe of folder, silently, into destination.
SetupRun Install(const std::string& folder, const std::string& destination) {
    SetupRun run;
    // Each call takes the next number, so every install writes its log in a folder of its own and
    // no run reads another's log.
    static int runs = 0;
    std::string log = driver::JoinPath(driver::ScratchFolder("log-" + std::to_string(++runs)), "setup.log");
    driver::Process setup =
        driver::StartProgram(driver::JoinPath(folder, "Setup.exe"), "/S \"/LOG=" + log + "\" /D=" + destination, folder);
    // On a timeout the test fails, but the process is still ended and whatever log exists is read.
    if (!driver::WaitForExit(setup, 10 * driver::kStartTimeoutMs, &run.exitCode)) ADD_FAILURE() << "Setup did not end";
    driver::EndProcess(setup);
    std::istringstream in(driver::ReadTextFile(log));
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        // The log ends lines with CRLF and getline keeps the '\r'; dropping it lets the two runs'
        // lines compare as plain text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n >= 3) run.logged.push_back(line);
    }
    return run;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    // Each line ends in "\n", so no lines give "" and two logs are equal only when all lines match
    // in order.
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

const std::string kCyrillic = "\xD0\xA1\xD1\x82\xD1\x83\xD0\xB4\xD0\xB8\xD1\x8F.txt";  // Студия.txt
const std::string kCjk = "\xE9\x9F\xB3\xE9\x9F\xBF";                                    // 音響
// A folder данные, named ДАННЫЕ by the script: Windows' case rules, not ASCII's, find it.
const std::string kData = "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
const std::string kDataUpper = "\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95";
const std::string kReport = "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt";  // отчёт.txt

// The test's checks give the [Files] lines their effect: *.tmp is left out, the ^ line keeps the
// user's earlier Keep.ini as Keep_backup_0.ini, the # line leaves an existing Once.cfg as it is,
// and one line names the Cyrillic folder in capitals.
const char kScript[] =
    "[AppName]\r\n~n=Payload Demo\r\n~b=PayloadDemo\r\n\r\n[Paths]\r\n~a=C:\\Unused\r\n\r\n[Files]\r\n"
    "*.*=~a\r\nData\\*.*=~a\r\nData\\Deep\\*.*=~a\r\n\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95\\*.*=~a\r\nData\\\xE9\x9F\xB3\xE9\x9F\xBF\\*.*=~a\r\n*.tmp=~e\r\n^Conf\\Keep.ini=~a\r\n#Conf\\Once.cfg=~a\r\n"
    "\r\n[Options]\r\n~z=1\r\n~u=1\r\n";

void UserFiles(const std::string& destination) {
    // C:\Out may exist from an earlier call; CreateDirectoryA then fails and the files are still
    // written.
    CreateDirectoryA("C:\\Out", nullptr);
    CreateDirectoryA(destination.c_str(), nullptr);
    CreateDirectoryA((destination + "\\Conf").c_str(), nullptr);
    // One time for every user's file, so that both installs keep the same.
    for (const char* name : {"\\Conf\\Keep.ini", "\\Conf\\Once.cfg"}) {
        // name[6] is the first letter after "\Conf\": 'K' for Keep.ini, 'O' for Once.cfg, so each
        // file gets its own user text.
        driver::WriteTextFile(destination + name, name[6] == 'K' ? "user settings" : "user config");
        HANDLE f = CreateFileA((destination + name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // One fixed time in every destination, so the trees' time comparison also holds for the
        // files Setup keeps.
        FILETIME t = {0x12345678, 0x01D00000};
        SetFileTime(f, nullptr, nullptr, &t);
        CloseHandle(f);
    }
}

TEST(SingleFile, InstallsWhatItsFolderInstallsByteForByte) {
    std::string files = driver::ScratchFolder("files");
    // Empty gives the package a folder with no files in it.
    for (const char* sub : {"\\Data", "\\Data\\Deep", "\\Conf", "\\Empty"}) CreateDirectoryA((files + sub).c_str(), nullptr);
    driver::WriteTextFile(files + "\\readme.txt", Prose(4000));
    driver::WriteTextFile(files + "\\empty.dat", "");
    driver::WriteTextFile(files + "\\hidden.txt", "never installed");
    // The hidden attribute is what makes pack refuse the file below.
    SetFileAttributesA((files + "\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    driver::WriteTextFile(files + "\\scratch.tmp", "excluded");
    driver::WriteTextFile(files + "\\Data\\a.dll", Prose(300000));
    driver::WriteTextFile(files + "\\Data\\Deep\\b.txt", "deep");
    WriteUtf8Named(files + "\\" + kCyrillic, "cyrillic");
    CreateDirectoryW(W(files + "\\Data\\" + kCjk).c_str(), nullptr);
    WriteUtf8Named(files + "\\Data\\" + kCjk + "\\" + kCjk + ".txt", "cjk");
    CreateDirectoryW(W(files + "\\" + kData).c_str(), nullptr);
    WriteUtf8Named(files + "\\" + kData + "\\" + kReport, "report");
    driver::WriteTextFile(files + "\\Conf\\Keep.ini", "new settings");
    driver::WriteTextFile(files + "\\Conf\\Once.cfg", "new config");
    ASSERT_TRUE(WriteNoise(files + "\\big.bin", kBigSize, 2463534242u));
    std::string scripts = driver::ScratchFolder("scripts");
    driver::WriteTextFile(scripts + "\\setup.isu", kScript);

    std::string single = driver::ScratchFolder("single");
    std::string err;
    // The hidden file can never be installed: pack refuses it unless forced.
    ASSERT_EQ(Pack({"pack", "--files", files, driver::SetupExePath(), scripts + "\\setup.isu", single + "\\Setup.exe"}, &err), 1);
    EXPECT_NE(err.find("hidden.txt is in the package"), std::string::npos) << err;
    ASSERT_EQ(Pack({"pack", "--force", "--files", files, driver::SetupExePath(), scripts + "\\setup.isu",
                    single + "\\Setup.exe"}, &err), 0) << err;
    // The folder form: the same files with Setup.exe and its script beside them.
    ASSERT_TRUE(driver::CopyFileTo(driver::SetupExePath(), files + "\\Setup.exe"));
    driver::WriteTextFile(files + "\\Setup.isu", kScript);

    const std::string fromFolder = "C:\\Out\\FromFolder", fromFile = "C:\\Out\\FromFile";
    // Both destinations get the same user files before either install runs, so both installs meet
    // the same state.
    UserFiles(fromFolder);
    UserFiles(fromFile);
    SetupRun folderRun = Install(files, fromFolder);
    SetupRun fileRun = Install(single, fromFile);
    EXPECT_EQ(folderRun.exitCode, 0u) << Joined(folderRun.logged);
    EXPECT_EQ(fileRun.exitCode, 0u) << Joined(fileRun.logged);
    EXPECT_EQ(Joined(fileRun.logged), Joined(folderRun.logged));

    Tree a = TreeOf(fromFolder), b = TreeOf(fromFile);
    // Equal sizes, together with every name of a being in b, mean both trees hold the same names.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, entry] : a) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(b.count(name));
        EXPECT_EQ(b[name].bytes, entry.bytes);
        EXPECT_EQ(CompareFileTime(&b[name].written, &entry.written), 0);
        EXPECT_EQ(b[name].attributes, entry.attributes);
    }
    EXPECT_EQ(b["Conf\\Once.cfg"].bytes, "user config");
    EXPECT_EQ(b["Conf\\Keep_backup_0.ini"].bytes, "user settings");
    EXPECT_EQ(b["Data\\Deep\\b.txt"].bytes, "deep");
    EXPECT_EQ(b[kCyrillic].bytes, "cyrillic");
    EXPECT_EQ(b["Data\\" + kCjk + "\\" + kCjk + ".txt"].bytes, "cjk");
    EXPECT_EQ(a[kDataUpper + "\\" + kReport].bytes, "report") << "from the folder";
    EXPECT_EQ(b[kDataUpper + "\\" + kReport].bytes, "report") << "from the single file";
    EXPECT_EQ(b["empty.dat"].bytes, "");
    // big.bin is over 100000 bytes, so this compares size and digest with the source file's.
    EXPECT_EQ(b["big.bin"].bytes, Contents(files + "\\big.bin"));
    EXPECT_FALSE(b.count("hidden.txt") || b.count("scratch.tmp") || b.count("Setup.exe")) << "skipped as from the folder";
}

// A small package packed once; each case changes a copy of it.
struct Packed {
    std::string bytes;
    size_t payloadAt = 0;
    size_t noiseAt = 0;  // the first byte of noise.bin, a stored file
};

const Packed& SmallPackage() {
    static Packed packed;
    // Built once per process: non-empty bytes mean the package exists, and every case reuses it.
    if (!packed.bytes.empty()) return packed;
    std::string files = driver::ScratchFolder("small-files");
    CreateDirectoryA((files + "\\Conf").c_str(), nullptr);
    driver::WriteTextFile(files + "\\a.txt", Prose(20000));
    WriteNoise(files + "\\noise.bin", 200000, 5);
    driver::WriteTextFile(files + "\\z.txt", "last");
    driver::WriteTextFile(files + "\\Conf\\Keep.ini", "new");
    driver::WriteTextFile(files + "\\Conf\\Once.cfg", "new");
    std::string scripts = driver::ScratchFolder("small-script");
    driver::WriteTextFile(scripts + "\\setup.isu", kScript);
    std::string out = scripts + "\\packed.exe";
    std::string err;
    EXPECT_EQ(Pack({"pack", "--files", files, driver::SetupExePath(), scripts + "\\setup.isu", out}, &err), 0) << err;
    packed.bytes = driver::ReadTextFile(out);
    std::string head = driver::ReadTextFile(driver::SetupExePath());
    // The payload is taken to start one byte past the first 0x1A byte at or after the end of the
    // plain Setup.exe.
    packed.payloadAt = packed.bytes.find('\x1a', head.size()) + 1;
    PayloadToc toc;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(packed.bytes.data());
    EXPECT_EQ(ParsePayloadToc(p + packed.payloadAt, packed.bytes.size() - packed.payloadAt, toc), TocProblem::None);
    // noise.bin's block is stored, so its raw bytes lie at the block's packed offset plus the
    // item's offset in it, and a flip there lands in the file's own data.
    for (uint32_t i = 0; i < toc.itemCount; ++i)
        if (PayloadItemPath(toc.items[i]) == "noise.bin")
            packed.noiseAt = packed.payloadAt + toc.blocks[toc.items[i].block].packedOffset + toc.items[i].offsetInBlock;
    FreePayloadToc(toc);
    return packed;
}

TEST(SingleFile, DamageGivesAnErrorLineAndLeavesNothingDamaged) {
    const Packed& packed = SmallPackage();
    // noiseAt stays 0 when noise.bin is not in the table, and the data case would then have
    // nothing to aim at.
    ASSERT_GT(packed.noiseAt, 0u);
    struct Case {
        const char* name;
        size_t flip;           // 0: cut, or renamed
        const char* renameTo;  // z.txt becomes this in the table, the CRCs fixed up
        const char* says;
        // Only the data case expects a.txt and z.txt installed; every other case expects nothing
        // written.
        bool othersInstalled;
    } cases[] = {
        {"file data", packed.noiseAt + 777, nullptr, "noise.bin", true},
        {"table", packed.payloadAt + kPayloadHeaderSize + 5, nullptr, "is damaged; nothing was installed", false},
        {"cut", 0, nullptr, "is cut short; nothing was installed", false},
        // Names Windows cannot hold as they are: the first would take a.txt's place.
        {"case pair", 0, "A.TXT", "is damaged; nothing was installed", false},
        {"device name", 0, "nul.t", "is damaged; nothing was installed", false},
        {"trailing dot", 0, "z.tx.", "is damaged; nothing was installed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a fresh copy, so no case sees another's damage.
        std::string bytes = packed.bytes;
        if (c.flip)
            bytes[c.flip] = static_cast<char>(bytes[c.flip] ^ 0x40);
        else if (c.renameTo)
            ASSERT_TRUE(RenameInPayloadTable(bytes, packed.payloadAt, "z.txt", c.renameTo));
        else
            bytes.resize(bytes.size() - 5000);
        std::string folder = driver::ScratchFolder(std::string("damaged-") + c.name);
        driver::WriteTextFile(folder + "\\Setup.exe", bytes);
        std::string destination = std::string("C:\\Out\\Damaged-") + c.name;
        UserFiles(destination);
        // A noise.bin already in place with other bytes shows that a damaged copy never replaced
        // it.
        driver::WriteTextFile(destination + "\\noise.bin", "the installed one");
        SetupRun run = Install(folder, destination);
        EXPECT_EQ(run.exitCode, 1u);
        std::string log = Joined(run.logged);
        size_t error = log.find("ERROR: ");
        ASSERT_NE(error, std::string::npos) << log;
        // The case's words are searched from the first ERROR line on, not anywhere in the log.
        EXPECT_NE(log.find(c.says, error), std::string::npos) << log;
        Tree tree = TreeOf(destination);
        EXPECT_EQ(tree["noise.bin"].bytes, "the installed one");
        EXPECT_EQ(tree["Conf\\Once.cfg"].bytes, "user config");
        EXPECT_EQ(tree.count("a.txt") == 1, c.othersInstalled);
        EXPECT_EQ(tree.count("z.txt") == 1, c.othersInstalled);
        // No name in the destination may contain .tmp once the run has failed.
        for (const auto& [name, entry] : tree) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

}  // namespace

// The copy step from a payload against the copy from the folder it was packed
// from: the same files, times and lines; and what a damaged or cut payload
// leaves: an ERROR line naming the file, no half-written file, nothing replaced.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "install/copy_files.h"
#include "install/install_run.h"
#include "install/payload_reader.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "copy_step_state.h"
#include "progress_stand_in.h"
#include "scratch_folder.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"
#include "tests/unit/script/script_fixture.h"
#include "tools/isutool/payload_pack.h"

namespace {

namespace fs = std::filesystem;

// One entry of a folder snapshot: the file's bytes, or "<folder>" for a directory, with its
// modification time in seconds.
struct Entry {
    std::string bytes;
    long long mtime;
};
using Tree = std::map<std::string, Entry>;

// Keys are paths relative to folder, such as "Conf/Keep.ini"; std::map keeps them sorted, so two
// snapshots can be compared entry by entry.
Tree TreeOf(const std::string& folder) {
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string name = e.path().lexically_relative(folder).string();
        struct stat st;
        stat(e.path().c_str(), &st);
        tree[name] = {e.is_directory() ? "<folder>" : ReadFileText(e.path().string()), static_cast<long long>(st.st_mtime)};
    }
    return tree;
}

// Missing parent folders are created first; both access and modification times are then set to
// mtime, and the default 1000000000 is the time tests expect for files not given one.
void WriteFile(const std::string& path, const std::string& content, long long mtime = 1000000000) {
    fs::create_directories(fs::path(path).parent_path());
    WriteFileText(path, content);
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The fixed seed 5 gives the same bytes on every run, and the set-up expects the packer to store
// these bytes in a stored block.
std::string Noise(size_t size) {
    std::mt19937 random(5);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// The ^ and # entries meet user copies that Install puts in place first; Missing.txt and
// NoFolder\x.txt name nothing in the package, and the .tmp and Skip.log lines are ~e entries.
const char kScript[] =
    "[Files]\r\n*.*=~a\r\nData\\*.*=~a\r\n*.tmp=~e\r\nData\\Skip.log=~e\r\n^Conf\\Keep.ini=~a\r\n"
    "#Conf\\Once.cfg=~a\r\n"
    "Missing.txt=~a\r\nNoFolder\\x.txt=~a\r\n";

class PayloadCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, giving each test its own root under /tmp.
        char name[] = "/tmp/payload_copy_XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        root = name;
        pkg = root + "/pkg";
        // App.exe gets its own time, so a kept package time can be told from the default one.
        WriteFile(pkg + "/App.exe", std::string(100000, 'a') + "end", 1100000000);
        WriteFile(pkg + "/Empty.dat", "");
        WriteFile(pkg + "/noise.bin", Noise(300000));
        WriteFile(pkg + "/.hidden", "never copied");
        WriteFile(pkg + "/scratch.tmp", "excluded");
        WriteFile(pkg + "/Conf/Keep.ini", "new settings");
        WriteFile(pkg + "/Conf/Once.cfg", "new config");
        WriteFile(pkg + "/Data/c.dll", std::string(50000, 'c'));
        WriteFile(pkg + "/Data/Skip.log", "excluded");
        std::vector<PackItem> items;
        ASSERT_EQ(ListPackageFolder(pkg, items), "");
        // setup.exe is the prefix, then the payload, then trailing bytes, so the payload is found
        // by the prefix's length, and the tests expect the tail to do no harm.
        std::ofstream out(root + "/setup.exe", std::ios::binary);
        out << prefix;
        PayloadFigures figures;
        ASSERT_EQ(WritePayload(items, out, figures), "");
        out << "a signature appended later";
        out.close();
        packed = ReadFileText(root + "/setup.exe");
        // Which bytes hold noise.bin, a stored file.
        PayloadToc toc;
        // The table is parsed from just past the prefix to find where noise.bin's bytes sit in the
        // file.
        ASSERT_EQ(ParsePayloadToc(reinterpret_cast<const unsigned char*>(packed.data()) + prefix.size(),
                                  packed.size() - prefix.size(), toc),
                  TocProblem::None);
        for (uint32_t i = 0; i < toc.itemCount; ++i)
            if (PayloadItemPath(toc.items[i]) == "noise.bin") {
                const PayloadBlock& b = toc.blocks[toc.items[i].block];
                EXPECT_EQ(b.method, kBlockStored);
                // The file offset is the prefix length, plus the block's offset in the payload,
                // plus the item's offset in the block; since the block is stored, a byte flipped
                // there lands in noise.bin's raw content.
                noiseAt = prefix.size() + b.packedOffset + toc.items[i].offsetInBlock;
            }
        FreePayloadToc(toc);
        // Zero means noise.bin was not found, because the prefix alone makes any real offset
        // positive.
        ASSERT_GT(noiseAt, 0u);
    }
    void TearDown() override {
        ClosePackagePayload();
        // This closes any progress period that a failed install left open.
        ReportProgress(kProgressEnd);
        fs::remove_all(root);
    }
    // Installs into a fresh folder beside the package (from the payload when
    // asked) and answers the page's text with the folder's name made neutral.
    std::string Install(const std::string& name, bool fromPayload, const std::string& packedFile = "") {
        // Each install starts from a fresh folder holding user copies of Keep.ini, Once.cfg and
        // noise.bin dated 1200000000, so the test can see what was kept, backed up or replaced.
        dest = root + "/" + name;
        fs::remove_all(dest);
        WriteFile(dest + "/Conf/Keep.ini", "user settings", 1200000000);
        WriteFile(dest + "/Conf/Once.cfg", "user config", 1200000000);
        WriteFile(dest + "/noise.bin", "the installed noise", 1200000000);
        StartCopyStepState(dest, pkg);
        InterpretBytes(ScriptPass::InstallPass, kScript);
        // A payload that fails to open skips the copy step altogether.
        bool usable = !fromPayload || OpenPackagePayload(Text((packedFile.empty() ? root + "/setup.exe" : packedFile).c_str()),
                                                         static_cast<uint32_t>(prefix.size()));
        if (usable) CopyProgramFiles();
        ClosePackagePayload();
        std::string body(Reported.page.view());
        // Every occurrence of dest becomes DEST, so the folder run and the payload run, which use
        // different folder names, give equal text.
        for (size_t at; (at = body.find(dest)) != std::string::npos;) body.replace(at, dest.size(), "DEST");
        return body;
    }
    std::string Damaged(size_t at) {
        std::string bytes = packed;
        // XOR with 0x55 changes the byte whatever its value was.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
        WriteFileText(root + "/damaged.exe", bytes);
        return root + "/damaged.exe";
    }
    // These bytes stand before the payload, and their length is the offset handed to
    // OpenPackagePayload.
    const std::string prefix = std::string("MZ program, marker, script") + "\x1a";
    std::string root, pkg, dest, packed;
    size_t noiseAt = 0;
};

TEST_F(PayloadCopyTest, InstallsWhatTheFolderInstallsWithTheSameLines) {
    std::string fromFolder = Install("from-folder", false);
    Tree folderTree = TreeOf(dest);
    // The folder run's total is saved here because the payload run overwrites Reported.
    uint64_t folderBytes = Reported.total;
    std::string fromPayload = Install("from-payload", true);
    EXPECT_EQ(fromPayload, fromFolder);
    // Missing.txt must be named in the folder run's text, so the equality above covers that line
    // for the payload run too.
    EXPECT_NE(fromFolder.find("Missing.txt"), std::string::npos) << fromFolder;
    Tree payloadTree = TreeOf(dest);
    ASSERT_EQ(payloadTree.size(), folderTree.size());
    for (const auto& [name, entry] : folderTree) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(payloadTree.count(name));
        EXPECT_EQ(payloadTree[name].bytes, entry.bytes);
    }
    // The user's Once.cfg and Keep.ini keep their text, and Keep.ini also gains a
    // Keep_backup_0.ini holding the user's text.
    EXPECT_EQ(payloadTree["Conf/Once.cfg"].bytes, "user config");
    EXPECT_EQ(payloadTree["Conf/Keep.ini"].bytes, "user settings");
    EXPECT_EQ(payloadTree["Conf/Keep_backup_0.ini"].bytes, "user settings");
    EXPECT_EQ(payloadTree["Empty.dat"].bytes, "");
    EXPECT_FALSE(payloadTree.count(".hidden") || payloadTree.count("scratch.tmp") || payloadTree.count("Data/Skip.log"));
    // The package file's time, as Windows' copy keeps it (the native
    // stand-in's copy does not).
    EXPECT_EQ(payloadTree["App.exe"].mtime, 1100000000);
    // Data/c.dll was written with the default time, and it must carry that package time too.
    EXPECT_EQ(payloadTree["Data/c.dll"].mtime, 1000000000);
    // Both the bytes to copy and the bytes copied must match the folder run's total.
    EXPECT_EQ(Reported.total, folderBytes);
    EXPECT_EQ(Reported.copied, folderBytes);
}

TEST_F(PayloadCopyTest, ADamagedFileIsNamedRemovedAndReplacesNothing) {
    // Flipping a byte 1234 bytes into noise.bin's stored content damages only that file.
    std::string body = Install("damaged-file", true, Damaged(noiseAt + 1234));
    EXPECT_NE(body.find("Cannot copy " + pkg + "\\noise.bin to DEST\\noise.bin"), std::string::npos) << body;
    EXPECT_TRUE(InstallFailed());
    Tree tree = TreeOf(dest);
    // The user's noise.bin is still in place, so the damaged copy replaced nothing.
    EXPECT_EQ(tree["noise.bin"].bytes, "the installed noise");
    EXPECT_EQ(tree["App.exe"].bytes.size(), 100003u) << "the other files are installed";
    // Because .tmp files are excluded from the package, any .tmp name here would be a leftover of
    // the failed copy.
    for (const auto& [name, entry] : tree) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(PayloadCopyTest, ADamagedTableOrACutFileStopsBeforeAnythingIsCopied) {
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    } cases[] = {
        {"table", Damaged(prefix.size() + kPayloadHeaderSize + 3), "is damaged; nothing was installed"},
        {"header", Damaged(prefix.size() + 20), "is damaged; nothing was installed"},
        {"cut", "", "is cut short; nothing was installed"},
    };
    // Cutting the last 30000 bytes reaches well into the payload, since the appended tail is far
    // shorter.
    WriteFileText(root + "/cut.exe", packed.substr(0, packed.size() - 30000));
    // The cut file only exists from here on, so its path is set after the table is built.
    cases[2].file = root + "/cut.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = Install(std::string("stopped-") + c.name, true, c.file);
        EXPECT_NE(body.find(c.says), std::string::npos) << body;
        EXPECT_TRUE(InstallFailed());
        // The four entries are the Conf folder, its two user files and noise.bin, all written by
        // Install before the copy.
        EXPECT_EQ(TreeOf(dest).size(), 4u) << "only what was there";
    }
}

}  // namespace

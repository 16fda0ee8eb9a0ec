// The payload of a single-file installer, natively: the writer's table read
// back, the search over it as a folder search answers, the decoder on whole
// and on damaged streams, and the copy step from a payload against the copy
// from the folder it was packed from.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "install/copy_files.h"
#include "install/payload_reader.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "progress_stand_in.h"
#include "scratch_folder.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"
#include "tests/unit/script/script_fixture.h"
#include "tools/isutool/payload_pack.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    WriteFileText(path, content);
}

std::string Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

std::string Prose(size_t size) {
    std::string s;
    for (int n = 0; s.size() < size; ++n) s += "line " + std::to_string(n % 97) + " of a readme that repeats\r\n";
    return s.substr(0, size);
}

// The payload of folder, as pack writes it.
std::string PayloadOf(const std::string& folder, const PayloadShape& shape = PayloadShape()) {
    std::vector<PackItem> items;
    EXPECT_EQ(ListPackageFolder(folder, items), "");
    std::ostringstream out;
    PayloadFigures figures;
    EXPECT_EQ(WritePayload(items, out, figures, shape), "");
    return out.str();
}

class PayloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/payload_XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        root = name;
        pkg = root + "/pkg";
        files = {
            {"Readme.txt", Prose(3000)},
            {"Empty.dat", ""},
            {"noise.bin", Noise(200000, 1)},
            {"App.exe", Prose(150000) + Noise(5000, 2)},
            {"Data/c.dll", Prose(70000)},
            {"Data/Old.txt", "old"},
            {"Data/Deeper/x.y.z", Noise(10, 3)},
            {"NoExt", "no extension"},
        };
        for (const auto& f : files) WriteFile(pkg + "/" + f.first, f.second);
        fs::create_directories(pkg + "/EmptyFolder");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string root, pkg;
    std::map<std::string, std::string> files;
};

std::string Windows(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

struct Collected {
    std::string bytes;
};
PlatError Collect(const void* data, size_t size, void* context) {
    static_cast<Collected*>(context)->bytes.append(static_cast<const char*>(data), size);
    return 0;
}

// The file path holding prefix + payload, opened as the installer opens it.
PlatError Open(const std::string& path, uint32_t offset, PayloadReader& reader, TocProblem* problem,
               uint64_t size = 0) {
    return OpenPayload(path.c_str(), offset, size ? size : fs::file_size(path), reader, problem);
}

TEST_F(PayloadTest, EveryFileComesBackWithItsNameAndBytesInAnyOrder) {
    // As pack makes it: the coded files in one block that fits its dictionary.
    // Small blocks with a dictionary smaller than each: the two decoders
    // take turns, and each goes round its window while the reader follows.
    struct Case {
        const char* name;
        PayloadShape shape;
        bool backwards;  // every file before the one already read: its block starts again
    } cases[] = {
        {"as packed, forwards", PayloadShape(), false},
        {"as packed, backwards", PayloadShape(), true},
        {"small blocks, forwards", PayloadShape{32u << 10, 4096}, false},
        {"small blocks, backwards", PayloadShape{32u << 10, 4096}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string payload = PayloadOf(pkg, c.shape);
        EXPECT_EQ(PayloadOf(pkg, c.shape), payload) << "the same folder packs to the same bytes";
        const std::string prefix = "program and script\x1a";
        WriteFileText(root + "/setup.exe", prefix + payload + "signature appended later");

        PayloadReader reader;
        TocProblem problem;
        ASSERT_EQ(Open(root + "/setup.exe", static_cast<uint32_t>(prefix.size()), reader, &problem), 0u);
        ASSERT_EQ(problem, TocProblem::None);
        EXPECT_GE(reader.toc.blockCount, c.shape.dictionary ? 5u : 2u);
        std::map<std::string, std::string> found;
        std::set<std::string> folders;
        const int32_t count = static_cast<int32_t>(reader.toc.itemCount);
        for (int32_t k = 0; k < count; ++k) {
            const int32_t i = c.backwards ? count - 1 - k : k;
            const PayloadItem& item = reader.toc.items[i];
            std::string name(PayloadItemPath(item).view());
            if (item.attributes & kAttrDirectory) {
                folders.insert(name);
                continue;
            }
            Collected got;
            ASSERT_EQ(ExtractPayloadItem(reader, static_cast<uint32_t>(i), Collect, &got), 0u) << name;
            EXPECT_EQ(got.bytes.size(), item.size);
            found[name] = got.bytes;
        }
        for (const auto& f : files) EXPECT_EQ(found[Windows(f.first)], f.second) << f.first;
        EXPECT_EQ(found.size(), files.size());
        EXPECT_EQ(folders, (std::set<std::string>{"Data", "Data\\Deeper", "EmptyFolder"}));
        ClosePayload(reader);
    }
}

// Text of words from a small list: it packs to about a third, and no two
// seeds give runs a match could share.
std::string Words(size_t size, unsigned seed) {
    static const char* const kWords[] = {"alpha ", "beta ", "gamma ", "delta ", "eps ", "zeta ", "eta ", "theta "};
    std::mt19937 random(seed);
    std::string s;
    while (s.size() < size) s += kWords[random() % 8];
    return s.substr(0, size);
}

TEST_F(PayloadTest, ARunLargeEnoughForTwoDecodersIsCutByTheWorkOfDecodingIt) {
    // Five files of their own and then eleven copies of the fifth, which
    // cost almost nothing packed: cut by raw size, the first block would
    // hold nearly all the packed bytes and the second decoder would sit idle.
    const std::string big = root + "/big";
    const size_t kFile = 32u << 10;
    for (int k = 0; k < 16; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.txt", k);
        WriteFile(big + "/" + name, Words(kFile, k < 5 ? k + 1 : 5));
    }
    PayloadShape shape;
    shape.twoDecodersFrom = 256u << 10;
    const std::string payload = PayloadOf(big, shape);
    EXPECT_EQ(PayloadOf(big, shape), payload) << "the same folder packs to the same bytes";
    PayloadToc toc;
    ASSERT_EQ(ParsePayloadToc(reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), toc),
              TocProblem::None);
    ASSERT_EQ(toc.blockCount, 2u);
    const PayloadBlock& first = toc.blocks[0];
    const PayloadBlock& second = toc.blocks[1];
    EXPECT_EQ(first.method, kBlockLzma);
    EXPECT_EQ(second.method, kBlockLzma);
    EXPECT_LT(first.rawSize, second.rawSize / 2) << "the copies go with the block of the file they repeat";
    EXPECT_LT(std::max(first.packedSize, second.packedSize), 2 * std::min(first.packedSize, second.packedSize));
    // Each block's files in the table's order, so that a block larger than
    // its window is read front to back.
    for (uint32_t i = 1; i < toc.itemCount; ++i)
        if (toc.items[i].block == toc.items[i - 1].block)
            EXPECT_GT(toc.items[i].offsetInBlock, toc.items[i - 1].offsetInBlock);
    FreePayloadToc(toc);
}

TEST_F(PayloadTest, ATableWithAnyByteChangedIsRefused) {
    const std::string payload = PayloadOf(pkg);
    PayloadToc toc;
    ASSERT_EQ(ParsePayloadToc(reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), toc),
              TocProblem::None);
    const size_t tableEnd = kPayloadHeaderSize + GetLe32(reinterpret_cast<const unsigned char*>(payload.data()) + 8);
    FreePayloadToc(toc);
    for (size_t at = 0; at < tableEnd; ++at) {
        std::string damaged = payload;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        TocProblem problem =
            ParsePayloadToc(reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size(), toc);
        FreePayloadToc(toc);
        EXPECT_NE(problem, TocProblem::None) << "byte " << at;
        if (at >= sizeof kPayloadMagic) EXPECT_EQ(problem, TocProblem::Damaged) << "byte " << at;
    }
    for (size_t cut : {size_t{0}, size_t{10}, kPayloadHeaderSize, tableEnd - 1}) {
        EXPECT_NE(ParsePayloadToc(reinterpret_cast<const unsigned char*>(payload.data()), cut, toc), TocProblem::None)
            << "cut at " << cut;
        FreePayloadToc(toc);
    }
}

// A changed byte anywhere in the blocks: every file either comes back whole
// or is reported damaged, never handed over as good with other bytes.
TEST_F(PayloadTest, DamagedBlocksAreReportedNeverPassedOn) {
    const std::string payload = PayloadOf(pkg);
    const size_t tableEnd = kPayloadHeaderSize + GetLe32(reinterpret_cast<const unsigned char*>(payload.data()) + 8);
    std::mt19937 random(7);
    int damagedSeen = 0;
    for (int round = 0; round < 60; ++round) {
        std::string damaged = payload;
        size_t at = tableEnd + random() % (payload.size() - tableEnd);
        damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
        WriteFileText(root + "/damaged.bin", damaged);
        PayloadReader reader;
        TocProblem problem;
        ASSERT_EQ(Open(root + "/damaged.bin", 0, reader, &problem), 0u);
        bool anyDamaged = false;
        for (uint32_t i = 0; i < reader.toc.itemCount; ++i) {
            const PayloadItem& item = reader.toc.items[i];
            if (item.attributes & kAttrDirectory) continue;
            Collected c;
            PlatError code = ExtractPayloadItem(reader, i, Collect, &c);
            std::string name(PayloadItemPath(item).view());
            for (char& ch : name)
                if (ch == '\\') ch = '/';
            if (code == 0)
                EXPECT_EQ(c.bytes, files[name]) << "byte " << at << " in " << name;
            else
                EXPECT_EQ(code, kErrDataDamaged) << "byte " << at;
            anyDamaged = anyDamaged || code != 0;
        }
        damagedSeen += anyDamaged;
        ClosePayload(reader);
    }
    EXPECT_GT(damagedSeen, 50);
}

TEST_F(PayloadTest, ACutFileIsToldApartFromADamagedOne) {
    const std::string payload = PayloadOf(pkg);
    WriteFileText(root + "/whole.bin", payload);
    PayloadReader reader;
    TocProblem problem;
    // The file as the download left it: shorter than the payload says.
    EXPECT_EQ(Open(root + "/whole.bin", 0, reader, &problem, payload.size() - 1), kErrCutShort);
    EXPECT_EQ(problem, TocProblem::Damaged);
    ClosePayload(reader);
    // Cut while the run reads it: the open saw it whole.
    ASSERT_EQ(Open(root + "/whole.bin", 0, reader, &problem), 0u);
    fs::resize_file(root + "/whole.bin", payload.size() - 1000);
    PlatError last = 0;
    for (uint32_t i = 0; i < reader.toc.itemCount; ++i) {
        Collected c;
        last = ExtractPayloadItem(reader, i, Collect, &c);
        if (last) break;
    }
    EXPECT_EQ(last, kErrCutShort);
    ClosePayload(reader);
    EXPECT_EQ(Open(root + "/whole.bin", 5, reader, &problem), kErrDataDamaged);
    EXPECT_EQ(problem, TocProblem::NotPayload);
    ClosePayload(reader);
}

TEST(PayloadSearch, FindsWhatTheFolderSearchFinds) {
    std::vector<PackItem> items;
    const char* names[] = {"App.exe", "NoExt", "readme.TXT", ".hidden", "a.b.c", "Sub", "Sub\\Inner.txt", "Sub\\x"};
    for (const char* n : names) {
        PackItem item;
        item.name = n;
        item.attributes = std::string(n) == "Sub" ? kAttrDirectory : std::string(n) == ".hidden" ? kAttrHidden : 0;
        items.push_back(item);
    }
    PayloadToc toc = TableOfItems(items);
    struct Case {
        const char* folder;
        const char* pattern;
        std::set<std::string> found;
    } cases[] = {
        {"", "*.*", {"App.exe", "NoExt", "readme.TXT", "a.b.c", "Sub"}},
        {"", "*", {"App.exe", "NoExt", "readme.TXT", "a.b.c", "Sub"}},
        {"", "*.txt", {"readme.TXT"}},
        {"", "README.txt", {"readme.TXT"}},
        {"", "NoExt.*", {"NoExt"}},
        {"", "*.", {"NoExt", "Sub"}},
        {"", "?pp.e?e", {"App.exe"}},
        {"", "a*c", {"a.b.c"}},
        {"", "*.b", {}},
        {"sub\\", "*.*", {"Inner.txt", "x"}},
        {"SUB\\", "inner.txt", {"Inner.txt"}},
        {"Other\\", "*.*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + c.pattern);
        std::set<std::string> found;
        for (int32_t at = FindPayloadItem(toc, c.folder, c.pattern, kAttrHidden, 0); at >= 0;
             at = FindPayloadItem(toc, c.folder, c.pattern, kAttrHidden, at + 1))
            found.insert(std::string(PayloadItemName(toc.items[at]).view()));
        EXPECT_EQ(found, c.found);
    }
    FreePayloadToc(toc);
}

}  // namespace

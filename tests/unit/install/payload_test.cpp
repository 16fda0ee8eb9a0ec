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
#include <vector>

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
        // A dictionary of 3 * 2^n bytes: the window that goes round is the
        // next power of two, never the dictionary's own size.
        {"a dictionary of 12 KiB, forwards", PayloadShape{32u << 10, 3u << 12}, false},
        {"a dictionary of 12 KiB, backwards", PayloadShape{32u << 10, 3u << 12}, true},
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
        bool goesRound = false;
        for (uint32_t b = 0; b < reader.toc.blockCount; ++b) {
            const PayloadBlock& block = reader.toc.blocks[b];
            if (block.method != kBlockLzma || !c.shape.dictionary) continue;
            // The coder raises the dictionary of a block under 64 KiB to 64 KiB;
            // such a block is decoded whole, so its window is its own size.
            if (block.rawSize <= (64u << 10)) continue;
            EXPECT_EQ(GetLe32(block.props + 1), c.shape.dictionary) << "block " << b;
            goesRound = goesRound || block.rawSize > c.shape.dictionary;
        }
        if (c.shape.dictionary) EXPECT_TRUE(goesRound) << "a coded block larger than its dictionary";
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

// What both readers make of a payload: the tools' (from memory) and the
// installer's (OpenPayload, from the file file, which is written first).
// Both must answer alike.
TocProblem ProblemOf(const std::string& payload, const std::string& file) {
    PayloadToc toc;
    TocProblem parsed = ParsePayloadToc(reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), toc);
    FreePayloadToc(toc);
    WriteFileText(file, payload);
    PayloadReader reader;
    TocProblem opened = TocProblem::None;
    PlatError code = Open(file, 0, reader, &opened);
    ClosePayload(reader);
    EXPECT_EQ(code == 0, opened == TocProblem::None);
    EXPECT_EQ(parsed, opened) << "the tools' reader and the installer's";
    return opened;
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
    const std::string file = root + "/damaged.bin";
    ASSERT_EQ(ProblemOf(payload, file), TocProblem::None);
    const size_t tableEnd = kPayloadHeaderSize + GetLe32(reinterpret_cast<const unsigned char*>(payload.data()) + 8);
    // An item's checksum, time or name letter changed leaves a table of a
    // sound shape: only its checksum tells.
    for (size_t at = 0; at < tableEnd; ++at) {
        std::string damaged = payload;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        TocProblem problem = ProblemOf(damaged, file);
        EXPECT_NE(problem, TocProblem::None) << "byte " << at;
        if (at >= sizeof kPayloadMagic) EXPECT_EQ(problem, TocProblem::Damaged) << "byte " << at;
    }
    PayloadToc toc;
    for (size_t cut : {size_t{0}, size_t{10}, kPayloadHeaderSize, tableEnd - 1}) {
        EXPECT_NE(ParsePayloadToc(reinterpret_cast<const unsigned char*>(payload.data()), cut, toc), TocProblem::None)
            << "cut at " << cut;
        FreePayloadToc(toc);
    }
}

// A packed payload whose table a case edits in place. Reseal makes both
// checksums again, so that the table's own checks answer rather than the
// checksums. The records are found through the reader; the places of the
// fields within them are those of support/payload_format.h.
struct EditedTable {
    std::string bytes;
    std::map<std::string, size_t> itemAt;  // by path: where the item's record begins
    std::vector<PayloadBlock> blocks;
    std::map<std::string, PayloadItem> items;
    uint64_t payloadSize = 0;
    uint32_t tocSize = 0;

    // Fields of a block record, an item record and the header.
    static constexpr size_t kPackedOffset = 0, kPackedSize = 8, kRawSize = 16, kMethod = 24, kDictionary = 26;
    static constexpr size_t kSize = 12, kBlock = 20, kOffsetInBlock = 24, kCrc = 32;
    static constexpr size_t kTocSizeAt = 8, kTocCrcAt = 12, kHeaderCrcAt = kPayloadHeaderSize - 4;

    explicit EditedTable(const std::string& payload) : bytes(payload) {
        PayloadToc toc;
        EXPECT_EQ(ParsePayloadToc(Data(), bytes.size(), toc), TocProblem::None);
        tocSize = GetLe32(Data() + kTocSizeAt);
        payloadSize = toc.payloadSize;
        blocks.assign(toc.blocks, toc.blocks + toc.blockCount);
        for (uint32_t i = 0; i < toc.itemCount; ++i) {
            const PayloadItem& item = toc.items[i];
            std::string path(PayloadItemPath(item).view());
            const size_t name = static_cast<size_t>(reinterpret_cast<const unsigned char*>(item.name) - toc.bytes);
            itemAt[path] = kPayloadHeaderSize + name - kPayloadItemFixedSize;
            items[path] = item;
            items[path].name = nullptr;
        }
        FreePayloadToc(toc);
    }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(bytes.data()); }
    size_t BlockAt(uint32_t b) const { return kPayloadHeaderSize + b * kPayloadBlockRecordSize; }
    void Put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    }
    void Put64(size_t at, uint64_t v) {
        Put32(at, static_cast<uint32_t>(v));
        Put32(at + 4, static_cast<uint32_t>(v >> 32));
    }
    // Another name of the same length, so that nothing else moves.
    void Rename(const std::string& from, const std::string& to) {
        ASSERT_EQ(from.size(), to.size()) << to;
        ASSERT_EQ(itemAt.count(from), 1u) << from;
        bytes.replace(itemAt[from] + kPayloadItemFixedSize, to.size(), to);
    }
    // The item (a file) that ends its block.
    std::string LastInBlock() const {
        for (const auto& [path, item] : items)
            if (item.size && item.offsetInBlock + item.size == blocks[item.block].rawSize) return path;
        return "";
    }
    uint32_t FirstCoded() const {
        uint32_t b = 0;
        while (b + 1 < blocks.size() && blocks[b].method != kBlockLzma) ++b;
        return b;
    }
    // A coded block's dictionary, in its properties.
    void Dictionary(uint32_t size) { Put32(BlockAt(FirstCoded()) + kDictionary, size); }
    void Reseal() {
        Put32(kTocCrcAt, Crc32(0, Data() + kPayloadHeaderSize, tocSize));
        Put32(kHeaderCrcAt, Crc32(0, Data(), kHeaderCrcAt));
    }
};

// Every number of the table is checked against the payload, and every name
// against the package folder, before a file is written: damage there shows
// as "nothing was installed", never halfway through, and no name reaches
// outside the destination.
TEST_F(PayloadTest, ATableOfTheWrongShapeIsRefusedWhateverItsChecksums) {
    const std::string payload = PayloadOf(pkg);
    using Edit = void (*)(EditedTable&);
    const struct {
        const char* name;
        Edit edit;
        TocProblem problem;
    } cases[] = {
        {"as packed", [](EditedTable&) {}, TocProblem::None},
        {"a letter of a name changed", [](EditedTable& t) { t.Rename("Data\\Old.txt", "Data\\Olt.txt"); },
         TocProblem::None},
        {"the last block one byte past the payload's end",
         [](EditedTable& t) {
             const uint32_t last = static_cast<uint32_t>(t.blocks.size() - 1);
             t.Put64(t.BlockAt(last) + EditedTable::kPackedSize, t.blocks[last].packedSize + 1);
         },
         TocProblem::Damaged},
        {"a block beginning after the payload's end",
         [](EditedTable& t) { t.Put64(t.BlockAt(0) + EditedTable::kPackedOffset, t.payloadSize + 1); },
         TocProblem::Damaged},
        {"a block beginning inside the table",
         [](EditedTable& t) {
             t.Put64(t.BlockAt(0) + EditedTable::kPackedOffset, kPayloadHeaderSize + t.tocSize - 1);
         },
         TocProblem::Damaged},
        {"a block of an unknown method", [](EditedTable& t) { t.bytes[t.BlockAt(0) + EditedTable::kMethod] = 2; },
         TocProblem::Damaged},
        // The installer allocates a window of the dictionary's size, up to the block's.
        {"a dictionary of 4 GiB", [](EditedTable& t) { t.Dictionary(0xFFFFFFFFu); }, TocProblem::Damaged},
        {"a dictionary larger than the packer writes",
         [](EditedTable& t) { t.Dictionary(kPayloadDictionaryLimit + 1); }, TocProblem::Damaged},
        {"a dictionary half as large again as its block",
         [](EditedTable& t) {
             const uint64_t raw = t.blocks[t.FirstCoded()].rawSize;
             t.Dictionary(static_cast<uint32_t>(raw + raw / 2));
         },
         TocProblem::None},
        {"a dictionary twice its block's size",
         [](EditedTable& t) { t.Dictionary(static_cast<uint32_t>(2 * t.blocks[t.FirstCoded()].rawSize)); },
         TocProblem::Damaged},
        {"the file that ends its block one byte longer",
         [](EditedTable& t) {
             const std::string last = t.LastInBlock();
             t.Put64(t.itemAt[last] + EditedTable::kSize, t.items[last].size + 1);
         },
         TocProblem::Damaged},
        {"the file that ends its block one byte further on",
         [](EditedTable& t) {
             const std::string last = t.LastInBlock();
             t.Put64(t.itemAt[last] + EditedTable::kOffsetInBlock, t.items[last].offsetInBlock + 1);
         },
         TocProblem::Damaged},
        {"a file beginning after its block's end",
         [](EditedTable& t) {
             const std::string last = t.LastInBlock();
             t.Put64(t.itemAt[last] + EditedTable::kOffsetInBlock, t.blocks[t.items[last].block].rawSize + 1);
         },
         TocProblem::Damaged},
        {"a file in a block the table does not have",
         [](EditedTable& t) {
             t.Put32(t.itemAt["App.exe"] + EditedTable::kBlock, static_cast<uint32_t>(t.blocks.size()));
         },
         TocProblem::Damaged},
        {"a folder with bytes", [](EditedTable& t) { t.Put64(t.itemAt["EmptyFolder"] + EditedTable::kSize, 1); },
         TocProblem::Damaged},
        {"a name that begins with a \"..\" piece",
         [](EditedTable& t) { t.Rename("Data\\Old.txt", "..\\a\\Old.txt"); }, TocProblem::Damaged},
        {"a name with a \"..\" piece inside", [](EditedTable& t) { t.Rename("Data\\Old.txt", "Data\\..\\.txt"); },
         TocProblem::Damaged},
        {"a name that ends in a \"..\" piece", [](EditedTable& t) { t.Rename("Data\\Old.txt", "Data\\Oldx\\.."); },
         TocProblem::Damaged},
        {"a name with a drive", [](EditedTable& t) { t.Rename("Data\\Old.txt", "C:ta\\Old.txt"); },
         TocProblem::Damaged},
        {"a name with a stream", [](EditedTable& t) { t.Rename("Data\\Old.txt", "Data\\Old:txt"); },
         TocProblem::Damaged},
        {"a name with a \"/\"", [](EditedTable& t) { t.Rename("Data\\Old.txt", "Data/Old.txt"); },
         TocProblem::Damaged},
        {"a name from the root", [](EditedTable& t) { t.Rename("Data\\Old.txt", "\\ata\\Old.txt"); },
         TocProblem::Damaged},
        {"a name with an empty piece", [](EditedTable& t) { t.Rename("Data\\Old.txt", "Data\\\\ld.txt"); },
         TocProblem::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditedTable table(payload);
        ASSERT_GE(table.blocks.size(), 2u);
        ASSERT_NE(table.LastInBlock(), "");
        c.edit(table);
        table.Reseal();
        EXPECT_EQ(ProblemOf(table.bytes, root + "/edited.bin"), c.problem);
    }
}

// An item's checksum is checked whatever holds its bytes: a coded block, a
// stored one, or none for an empty file, which must carry a checksum of 0.
TEST_F(PayloadTest, AFileWhoseChecksumDiffersIsDamagedInEveryKindOfBlock) {
    const std::string payload = PayloadOf(pkg);
    for (const char* name : {"App.exe", "noise.bin", "Empty.dat"}) {
        SCOPED_TRACE(name);
        EditedTable table(payload);
        const PayloadItem item = table.items[name];
        ASSERT_EQ(item.size == 0 || table.blocks[item.block].method == kBlockLzma, std::string(name) != "noise.bin");
        table.Put32(table.itemAt[name] + EditedTable::kCrc, item.crc ^ 1);
        table.Reseal();
        WriteFileText(root + "/edited.bin", table.bytes);
        PayloadReader reader;
        TocProblem problem;
        ASSERT_EQ(Open(root + "/edited.bin", 0, reader, &problem), 0u);
        for (uint32_t i = 0; i < reader.toc.itemCount; ++i) {
            Collected c;
            std::string path(PayloadItemPath(reader.toc.items[i]).view());
            EXPECT_EQ(ExtractPayloadItem(reader, i, Collect, &c), path == name ? kErrDataDamaged : 0u) << path;
        }
        ClosePayload(reader);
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
    // Данные\Отчёт.txt: a folder and a file in other letters than ASCII.
    const std::string data = "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
    const std::string report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt";
    const std::string names[] = {"App.exe", "NoExt", "readme.TXT", ".hidden", "a.b.c", "Sub", "Sub\\Inner.txt", "Sub\\x",
                                 data, data + "\\" + report};
    for (const std::string& n : names) {
        PackItem item;
        item.name = n;
        item.attributes = n == "Sub" || n == data ? kAttrDirectory : n == ".hidden" ? kAttrHidden : 0;
        items.push_back(item);
    }
    PayloadToc toc = TableOfItems(items);
    struct Case {
        std::string folder;
        std::string pattern;
        std::set<std::string> found;
    } cases[] = {
        {"", "*.*", {"App.exe", "NoExt", "readme.TXT", "a.b.c", "Sub", data}},
        {"", "*", {"App.exe", "NoExt", "readme.TXT", "a.b.c", "Sub", data}},
        {"", "*.txt", {"readme.TXT"}},
        {"", "README.txt", {"readme.TXT"}},
        {"", "NoExt.*", {"NoExt"}},
        {"", "*.", {"NoExt", "Sub", data}},
        {"", "?pp.e?e", {"App.exe"}},
        {"", "a*c", {"a.b.c"}},
        {"", "*.b", {}},
        {"sub\\", "*.*", {"Inner.txt", "x"}},
        {"SUB\\", "inner.txt", {"Inner.txt"}},
        {"Other\\", "*.*", {}},
        // ДАННЫЕ\*.*, данные\ОТЧЁТ.TXT, данные\?тчёт.txt: Windows' case rules, one "?" for one letter.
        {"\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95\\", "*.*", {report}},
        {"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\\", "\xD0\x9E\xD0\xA2\xD0\xA7\xD0\x81\xD0\xA2.TXT", {report}},
        {"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\\", "?\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", {report}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + c.pattern);
        std::set<std::string> found;
        const Text folder = c.folder.c_str(), pattern = c.pattern.c_str();
        for (int32_t at = FindPayloadItem(toc, folder, pattern, kAttrHidden, 0); at >= 0;
             at = FindPayloadItem(toc, folder, pattern, kAttrHidden, at + 1))
            found.insert(std::string(PayloadItemName(toc.items[at]).view()));
        EXPECT_EQ(found, c.found);
    }
    FreePayloadToc(toc);
}

}  // namespace

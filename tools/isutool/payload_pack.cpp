#include "tools/isutool/payload_pack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <utility>

#include "install/copy_rules.h"
#include "platform/platform.h"
#include "script/line_reader.h"
#include "script/script_line.h"
#include "support/encoding.h"
#include "support/file_name_rules.h"
#include "support/paths.h"
#include "support/payload_format.h"
#include "support/strings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

extern "C" {
#include <LzmaEnc.h>
}

namespace fs = std::filesystem;

namespace {

// Blocks are solid runs of files in the table's order (PayloadShape says
// why). A file whose first bytes do not compress goes to stored blocks, read
// without decoding.
constexpr uint32_t kSampleSize = 64u << 10;
// Decoding a raw byte that a match copies costs about this fraction of
// decoding a packed byte (measured under the emulator on Wine's DLLs).
constexpr uint64_t kRawBytesPerPackedByte = 128;

std::string FolderOf(const std::string& name) {
    size_t slash = name.rfind('\\');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

#ifdef _WIN32
void ReadMetadata(PackItem& item) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(fs::u8path(item.path).c_str(), GetFileExInfoStandard, &data)) return;
    item.attributes = data.dwFileAttributes &
                      (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory | kAttrArchive);
    item.writeTime = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
}
#else
// Wine keeps the DOS attributes of a file in this extended attribute, as a
// hexadecimal number; a name beginning with "." counts as hidden, as there.
uint32_t WineAttributes(const std::string& path) {
    char value[32] = {};
    ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    if (n <= 0) return 0;
    return static_cast<uint32_t>(std::strtoul(value, nullptr, 16)) & (kAttrHidden | kAttrSystem);
}

void ReadMetadata(PackItem& item) {
    struct stat st;
    if (stat(item.path.c_str(), &st) != 0) return;
    bool directory = S_ISDIR(st.st_mode);
    item.attributes = directory ? kAttrDirectory : kAttrArchive;
    if (!(st.st_mode & S_IWUSR)) item.attributes |= kAttrReadOnly;
    std::string base = item.name.substr(FolderOf(item.name).size());
    if (base[0] == '.') item.attributes |= kAttrHidden;
    item.attributes |= WineAttributes(item.path);
    constexpr uint64_t kEpochDifference = 116444736000000000ull;
    item.writeTime = kEpochDifference + static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000u +
                     static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}
#endif

void* SdkAlloc(void*, size_t size) { return std::malloc(size); }
void SdkFree(void*, void* address) { std::free(address); }
ISzAlloc Allocator = {SdkAlloc, SdkFree};

struct VectorOut {
    ISeqOutStream stream;
    std::vector<unsigned char>* bytes;
};
size_t WriteToVector(void* p, const void* data, size_t size) {
    auto* out = static_cast<VectorOut*>(p);
    const auto* b = static_cast<const unsigned char*>(data);
    out->bytes->insert(out->bytes->end(), b, b + size);
    return size;
}

// The files of one block one after the other, each one's checksum taken on
// the way; a file whose size changed since it was listed is an error.
struct FilesIn {
    ISeqInStream stream;
    std::vector<PackItem>* items;
    size_t next, end;
    std::ifstream file;
    uint64_t left = 0;
    bool open = false;
    std::string problem;
};
SRes ReadFiles(void* p, void* buffer, size_t* size) {
    auto* in = static_cast<FilesIn*>(p);
    while (!in->open || in->left == 0) {
        if (in->open) {
            char extra;
            if (in->file.read(&extra, 1).gcount() != 0) {
                in->problem = (*in->items)[in->next - 1].path + " grew while it was packed";
                return SZ_ERROR_READ;
            }
            in->file.close();
            in->open = false;
        }
        while (in->next < in->end && (*in->items)[in->next].size == 0) ++in->next;
        if (in->next == in->end) {
            *size = 0;
            return SZ_OK;
        }
        PackItem& item = (*in->items)[in->next++];
        in->file.open(fs::u8path(item.path), std::ios::binary);
        if (!in->file) {
            in->problem = "cannot read " + item.path;
            return SZ_ERROR_READ;
        }
        in->open = true;
        in->left = item.size;
        item.crc = 0;
    }
    PackItem& item = (*in->items)[in->next - 1];
    size_t want = static_cast<size_t>(std::min<uint64_t>(*size, in->left));
    in->file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(want));
    size_t got = static_cast<size_t>(in->file.gcount());
    if (got != want) {
        in->problem = item.path + " shrank while it was packed";
        return SZ_ERROR_READ;
    }
    item.crc = Crc32(item.crc, buffer, got);
    in->left -= got;
    *size = got;
    return SZ_OK;
}

CLzmaEncProps Level9(uint64_t rawSize, uint32_t dictionary) {
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 9;
    // Against level 9's own (lc 3, pb 2, matches up to 64 bytes), these packed
    // Wine's 118 MB of DLLs 0.14 % smaller: a literal's context of a whole
    // byte, no position bits, and the longest matches the format allows.
    props.lc = 4;
    props.pb = 0;
    props.fb = 273;
    if (dictionary) props.dictSize = dictionary;
    props.reduceSize = static_cast<UInt32>(std::min<uint64_t>(rawSize, 0xFFFFFFFFu));
    props.numThreads = 1;
    LzmaEncProps_Normalize(&props);
    return props;
}

// True when the file's first bytes do not get smaller: it goes into a stored block.
bool LooksIncompressible(const PackItem& item) {
    if (item.size < 512) return false;
    std::ifstream in(fs::u8path(item.path), std::ios::binary);
    std::vector<unsigned char> sample(static_cast<size_t>(std::min<uint64_t>(item.size, kSampleSize)));
    in.read(reinterpret_cast<char*>(sample.data()), static_cast<std::streamsize>(sample.size()));
    sample.resize(static_cast<size_t>(in.gcount()));
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 1;
    props.reduceSize = static_cast<UInt32>(sample.size());
    props.numThreads = 1;
    std::vector<unsigned char> packed(sample.size() + sample.size() / 2 + 1024);
    SizeT packedSize = packed.size();
    unsigned char header[kLzmaPropsSize];
    SizeT headerSize = kLzmaPropsSize;
    CLzmaEncHandle enc = LzmaEnc_Create(&Allocator);
    SRes res = LzmaEnc_SetProps(enc, &props);
    if (res == SZ_OK) res = LzmaEnc_WriteProperties(enc, header, &headerSize);
    if (res == SZ_OK)
        res = LzmaEnc_MemEncode(enc, packed.data(), &packedSize, sample.data(), sample.size(), 0, nullptr, &Allocator,
                                &Allocator);
    LzmaEnc_Destroy(enc, &Allocator, &Allocator);
    return res != SZ_OK || packedSize * 100 >= sample.size() * 97;
}

template <size_t Size>
void Append(std::string& out, const unsigned char (&record)[Size]) {
    out.append(reinterpret_cast<const char*>(record), Size);
}

struct BlockPlan {
    size_t first, end;  // items
    bool stored;
    uint64_t rawSize;
    uint64_t packedOffset = 0, packedSize = 0;
    uint8_t method = kBlockStored;
    unsigned char props[kLzmaPropsSize] = {};
};

std::string TableBytes(const std::vector<PackItem>& items, const std::vector<BlockPlan>& blocks) {
    std::string t;
    for (const BlockPlan& b : blocks) {
        unsigned char r[kPayloadBlockRecordSize] = {};
        PutField(r, BlockField::kPackedOffset, b.packedOffset);
        PutField(r, BlockField::kPackedSize, b.packedSize);
        PutField(r, BlockField::kRawSize, b.rawSize);
        PutField(r, BlockField::kMethod, b.method);
        std::memcpy(r + BlockField::kLzmaProps.offset, b.props, kLzmaPropsSize);
        Append(t, r);
    }
    for (const PackItem& item : items) {
        unsigned char r[kPayloadItemFixedSize] = {};
        PutField(r, ItemField::kAttributes, item.attributes);
        PutField(r, ItemField::kWriteTime, item.writeTime);
        PutField(r, ItemField::kSize, item.size);
        PutField(r, ItemField::kBlock, item.block);
        PutField(r, ItemField::kOffsetInBlock, item.offsetInBlock);
        PutField(r, ItemField::kCrc, item.crc);
        PutField(r, ItemField::kNameLength, item.name.size());
        Append(t, r);
        t += item.name;
    }
    return t;
}

std::string HeaderBytes(const std::string& table, uint32_t blocks, uint32_t items, uint64_t payloadSize) {
    unsigned char h[kPayloadHeaderSize] = {};
    std::memcpy(h + HeaderField::kMagic.offset, kPayloadMagic, sizeof kPayloadMagic);
    PutField(h, HeaderField::kTocSize, table.size());
    PutField(h, HeaderField::kTocCrc, Crc32(0, table.data(), table.size()));
    PutField(h, HeaderField::kBlockCount, blocks);
    PutField(h, HeaderField::kItemCount, items);
    PutField(h, HeaderField::kPayloadSize, payloadSize);
    PutField(h, HeaderField::kHeaderCrc, Crc32(0, h, HeaderField::kHeaderCrc.offset));
    std::string out;
    Append(out, h);
    return out;
}

// The encoder's progress: how many packed bytes each stretch of raw bytes took.
struct PackedMarks {
    ICompressProgress progress;
    std::vector<std::pair<uint64_t, uint64_t>> marks;  // raw bytes in, packed bytes out
};
SRes NoteProgress(void* p, UInt64 in, UInt64 out) {
    static_cast<PackedMarks*>(p)->marks.emplace_back(in, out);
    return SZ_OK;
}

struct CountingOut {
    ISeqOutStream stream;
    uint64_t bytes = 0;
};
size_t CountBytes(void* p, const void*, size_t size) {
    static_cast<CountingOut*>(p)->bytes += size;
    return size;
}

// What decoding each file of the run costs, roughly, so that the run can be
// cut into blocks that keep two decoders equally busy. Decoding time follows
// the packed bytes far more than the raw ones (a long match is a copy), so
// the packed size a fast pass with the real dictionary gives each file counts,
// with a little for its raw bytes. Files that repeat earlier ones cost almost
// nothing, which a cut by raw size cannot see.
std::string EstimateWork(std::vector<PackItem>& items, size_t first, size_t end, uint64_t rawSize,
                         uint32_t dictionary, std::vector<uint64_t>& work) {
    FilesIn in;
    in.stream.Read = ReadFiles;
    in.items = &items;
    in.next = first;
    in.end = end;
    CountingOut out{{CountBytes}};
    PackedMarks marks{{NoteProgress}, {}};
    CLzmaEncProps props = Level9(rawSize, dictionary);
    props.level = 1;
    props.algo = 0;
    props.btMode = 0;
    // Matches as long as level 9's: with short ones a file that repeats an
    // earlier one would look as costly as a new one.
    props.fb = 273;
    props.mc = 0;
    LzmaEncProps_Normalize(&props);
    CLzmaEncHandle enc = LzmaEnc_Create(&Allocator);
    SRes res = LzmaEnc_SetProps(enc, &props);
    if (res == SZ_OK) res = LzmaEnc_Encode(enc, &out.stream, &in.stream, &marks.progress, &Allocator, &Allocator);
    LzmaEnc_Destroy(enc, &Allocator, &Allocator);
    if (res != SZ_OK) return in.problem.empty() ? "the LZMA coder failed (" + std::to_string(res) + ")" : in.problem;
    marks.marks.emplace_back(rawSize, out.bytes);
    // The packed bytes at a raw position, between the two marks around it.
    auto packedAt = [&](uint64_t raw) {
        auto after = std::lower_bound(marks.marks.begin(), marks.marks.end(), std::make_pair(raw, uint64_t{0}));
        if (after == marks.marks.end()) return out.bytes;
        uint64_t in0 = 0, out0 = 0;
        if (after != marks.marks.begin()) std::tie(in0, out0) = *(after - 1);
        if (after->first == in0) return after->second;
        return out0 + (after->second - out0) * (raw - in0) / (after->first - in0);
    };
    work.clear();
    uint64_t at = 0, packedBefore = 0;
    for (size_t i = first; i < end; ++i) {
        at += items[i].size;
        uint64_t packed = packedAt(at);
        work.push_back(packed - std::min(packed, packedBefore) + items[i].size / kRawBytesPerPackedByte);
        packedBefore = std::max(packedBefore, packed);
    }
    return "";
}

std::string CodeBlock(std::vector<PackItem>& items, BlockPlan& block, std::vector<unsigned char>& packed,
                      uint32_t dictionary) {
    FilesIn in;
    in.stream.Read = ReadFiles;
    in.items = &items;
    in.next = block.first;
    in.end = block.end;
    packed.clear();
    if (block.stored) {
        std::vector<unsigned char> buffer(1 << 20);
        for (;;) {
            size_t n = buffer.size();
            if (ReadFiles(&in, buffer.data(), &n) != SZ_OK) return in.problem;
            if (n == 0) break;
            packed.insert(packed.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
        }
        block.method = kBlockStored;
        block.packedSize = packed.size();
        return "";
    }
    VectorOut out{{WriteToVector}, &packed};
    CLzmaEncProps props = Level9(block.rawSize, dictionary);
    CLzmaEncHandle enc = LzmaEnc_Create(&Allocator);
    SizeT propsSize = kLzmaPropsSize;
    SRes res = LzmaEnc_SetProps(enc, &props);
    if (res == SZ_OK) res = LzmaEnc_WriteProperties(enc, block.props, &propsSize);
    if (res == SZ_OK) res = LzmaEnc_Encode(enc, &out.stream, &in.stream, nullptr, &Allocator, &Allocator);
    LzmaEnc_Destroy(enc, &Allocator, &Allocator);
    if (res != SZ_OK) return in.problem.empty() ? "the LZMA coder failed (" + std::to_string(res) + ")" : in.problem;
    block.method = kBlockLzma;
    block.packedSize = packed.size();
    // What did not get smaller after all is kept as it is.
    if (packed.size() >= block.rawSize) {
        block.stored = true;
        return CodeBlock(items, block, packed, dictionary);
    }
    return "";
}

}  // namespace

std::string ListPackageFolder(const std::string& folder, std::vector<PackItem>& items) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return folder + " is not a folder";
    fs::recursive_directory_iterator it(folder, error), end;
    if (error) return "cannot read " + folder + ": " + error.message();
    for (; it != end; it.increment(error)) {
        if (error) return "cannot read " + folder + ": " + error.message();
        fs::path relative = it->path().lexically_relative(folder);
        PackItem item;
        for (const fs::path& piece : relative) {
            // A "\\" in a Linux name would read as a folder in the table.
            if (piece.u8string().find('\\') != std::string::npos)
                return it->path().u8string() + " " + NameProblemText(NameProblem::ForbiddenCharacter);
            item.name += (item.name.empty() ? "" : "\\") + piece.u8string();
        }
        item.path = it->path().u8string();
        bool directory = it->is_directory(error);
        if (!directory && !it->is_regular_file(error)) return item.path + " is neither a file nor a folder";
        item.size = directory ? 0 : it->file_size(error);
        if (error) return "cannot read " + item.path + ": " + error.message();
        if (item.name.size() > 0xFFFF) return item.path + ": the name is too long";
        ReadMetadata(item);
        if (directory) item.attributes |= kAttrDirectory;
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) {
        int32_t folders = CompareNameNoCase(FolderOf(a.name), FolderOf(b.name));
        if (folders != 0) return folders < 0;
        int32_t names = CompareNameNoCase(a.name, b.name);
        return names != 0 ? names < 0 : a.name < b.name;
    });
    return "";
}

namespace {

std::string_view ItemName(const void* items, uint32_t i) {
    return (*static_cast<const std::vector<PackItem>*>(items))[i].name;
}

void AddCollision(uint32_t earlier, uint32_t later, void* context) {
    auto* found = static_cast<std::pair<const std::vector<PackItem>*, std::vector<NameFinding>*>*>(context);
    found->second->push_back({(*found->first)[later].name + ": its name differs only in case from " +
                                  (*found->first)[earlier].name + ", and Windows holds the two as one",
                              true});
}

}  // namespace

std::vector<NameFinding> PackageNameFindings(const std::vector<PackItem>& items) {
    std::vector<NameFinding> findings;
    for (const PackItem& item : items) {
        NameProblem problem = ProblemOfPackagePath(item.name);
        if (problem != NameProblem::None) findings.push_back({item.name + ": " + NameProblemText(problem), false});
    }
    std::pair<const std::vector<PackItem>*, std::vector<NameFinding>*> context{&items, &findings};
    FindCaseCollisions(&items, static_cast<uint32_t>(items.size()), ItemName, AddCollision, &context);
    return findings;
}

PayloadToc TableOfItems(const std::vector<PackItem>& items) {
    PayloadToc toc;
    toc.itemCount = static_cast<uint32_t>(items.size());
    toc.items = static_cast<PayloadItem*>(std::calloc(items.size() + 1, sizeof(PayloadItem)));
    for (size_t i = 0; i < items.size(); ++i) {
        PayloadItem& item = toc.items[i];
        item.attributes = items[i].attributes;
        item.size = items[i].size;
        item.name = items[i].name.c_str();
        item.nameLength = static_cast<uint16_t>(items[i].name.size());
        item.folderLength = static_cast<uint16_t>(FolderOf(items[i].name).size());
    }
    return toc;
}

std::vector<ScriptFileLine> FilesLines(const std::string& script) {
    std::vector<ScriptFileLine> lines;
    // The lines as the installer reads them: UTF-8 without a byte-order mark,
    // a legacy script converted, and the line rules of its encoding.
    TextEncoding encoding;
    Text text = ScriptTextAsUtf8(Text(script.data(), script.size()), &encoding);
    MemorySource source{text.data(), text.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    Text raw;
    int line = 0;
    char section = '\0';
    bool welcome = false;
    while (ReadScriptLine(reader, raw)) {
        ++line;
        raw = raw.Sub(0, raw.Find('\0'));
        if (welcome && !EndsWelcomeText(raw)) continue;
        welcome = false;
        Text cleaned = CleanScriptLine(raw);
        if (!IsReadableLine(cleaned, encoding)) continue;
        if (IsHeaderLine(cleaned)) {
            section = SectionOfHeader(cleaned);
            welcome = section == '0';
            continue;
        }
        KeyValueLine kv;
        if (section != 'F' || !SplitKeyValue(cleaned, kv) || lines.size() >= kTableSlots) continue;
        lines.push_back({line, FileEntryOfLine(kv)});
    }
    return lines;
}

Coverage CheckCoverage(const std::vector<ScriptFileLine>& lines, const std::vector<PackItem>& items) {
    PayloadToc toc = TableOfItems(items);
    std::vector<FileEntry> table;
    for (const ScriptFileLine& l : lines) table.push_back(l.entry);
    std::vector<bool> reached(items.size(), false);
    Coverage coverage;
    const uint32_t exclude = kAttrHidden | kAttrSystem | kAttrVolume;
    for (const ScriptFileLine& l : lines) {
        if (l.entry.DestLetter == 'e') continue;
        CopyPaths paths = DeriveCopyPaths(l.entry, Text());
        Text pattern = paths.NamePattern + l.entry.SourceExt;
        int32_t at = FindPayloadItem(toc, paths.SubFolder, pattern, exclude, 0);
        if (at < 0) coverage.matchNothing.push_back(l.line);
        for (; at >= 0; at = FindPayloadItem(toc, paths.SubFolder, pattern, exclude, at + 1)) {
            Text name = PayloadItemName(toc.items[at]);
            if (!IsSkippedItem(name, toc.items[at].attributes) &&
                !IsExcluded(table.data(), static_cast<int32_t>(table.size()), paths.SubFolder, name)) {
                reached[at] = true;
                coverage.installs.push_back({l.line, static_cast<size_t>(at)});
            }
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (!reached[i] && !(items[i].attributes & kAttrDirectory)) coverage.neverInstalled.push_back(items[i].name);
    FreePayloadToc(toc);
    return coverage;
}

std::string WritePayload(std::vector<PackItem>& items, std::ostream& out, PayloadFigures& figures,
                         const PayloadShape& shape) {
    const uint64_t target = shape.blockTarget;
    // Runs of files of one kind (stored or coded) in the table's order.
    std::vector<BlockPlan> runs;
    for (size_t i = 0; i < items.size(); ++i) {
        PackItem& item = items[i];
        item.block = 0;
        item.offsetInBlock = 0;
        item.crc = 0;
        if (item.size == 0) continue;
        bool stored = LooksIncompressible(item);
        if (runs.empty() || runs.back().stored != stored) runs.push_back(BlockPlan{i, i, stored, 0});
        runs.back().rawSize += item.size;
        runs.back().end = i + 1;
        figures.rawBytes += item.size;
    }
    // A stored run is cut at the target size; a coded one into as many blocks
    // as the target gives (two at least, when it is large enough to keep two
    // decoders busy) of about equal decoding work. Cut by raw size, Wine's
    // 118 MB of DLLs packed into a 67 MB block that took 78 % of the packed
    // bytes and a second one the other decoder finished long before.
    std::vector<BlockPlan> blocks;
    std::vector<uint64_t> work;
    for (const BlockPlan& run : runs) {
        uint64_t count = (run.rawSize + target - 1) / target;
        if (!run.stored && count < 2 && run.rawSize >= shape.twoDecodersFrom) count = 2;
        uint64_t total = 0;
        if (!run.stored && count > 1) {
            std::string problem = EstimateWork(items, run.first, run.end, run.rawSize, shape.dictionary, work);
            if (!problem.empty()) return problem;
        } else {
            work.clear();
            for (size_t i = run.first; i < run.end; ++i) work.push_back(items[i].size);
        }
        for (uint64_t w : work) total += w;
        uint64_t before = 0, cut = 1;  // work of the run's earlier files; the next cut
        for (size_t i = run.first; i < run.end; ++i) {
            PackItem& item = items[i];
            const uint64_t cost = work[i - run.first];
            if (item.size == 0) continue;
            // A coded block ends before this file when the file's end lies
            // further past the cut's share than its start falls short of it.
            uint64_t share = total * cut / count;
            bool full = i == run.first ||
                        (run.stored ? blocks.back().rawSize >= target
                                    : cut < count && before + cost > share && before + cost - share > share - std::min(share, before));
            if (full) {
                if (i != run.first) ++cut;
                while (cut < count && total * cut / count <= before) ++cut;
                blocks.push_back(BlockPlan{i, i, run.stored, 0});
            }
            BlockPlan& block = blocks.back();
            item.block = static_cast<uint32_t>(blocks.size() - 1);
            item.offsetInBlock = block.rawSize;
            block.rawSize += item.size;
            block.end = i + 1;
            before += cost;
        }
    }
    // The table's size does not depend on what the blocks hold, so the blocks'
    // offsets are known as they are written.
    const uint64_t tableSize = TableBytes(items, blocks).size();
    if (tableSize > kPayloadTocLimit) return "the table of contents would pass 64 MiB";
    uint64_t at = kPayloadHeaderSize + tableSize;
    const std::streampos start = out.tellp();
    out << std::string(static_cast<size_t>(at), '\0');
    std::vector<unsigned char> packed;
    for (BlockPlan& block : blocks) {
        std::string problem = CodeBlock(items, block, packed, shape.dictionary);
        if (!problem.empty()) return problem;
        block.packedOffset = at;
        at += block.packedSize;
        if (at > kPayloadLimit) return "the payload would pass 2 GiB";
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        if (!out) return "cannot write the payload";
        ++figures.blocks;
        if (block.method == kBlockStored) ++figures.storedBlocks;
        else figures.largestDictionary = std::max(figures.largestDictionary, GetLe32(block.props + 1));
    }
    const std::string table = TableBytes(items, blocks);
    const std::string header = HeaderBytes(table, static_cast<uint32_t>(blocks.size()),
                                           static_cast<uint32_t>(items.size()), at);
    const std::streampos end = out.tellp();
    out.seekp(start);
    out << header << table;
    out.seekp(end);
    figures.payloadBytes = at;
    return out ? "" : "cannot write the payload";
}

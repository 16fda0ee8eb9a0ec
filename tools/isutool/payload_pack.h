// The package folder as a payload appended to the installer: listing the
// folder, checking it against the script, and writing header, table and
// blocks (the layout of support/payload_format.h).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "install/payload_toc.h"
#include "script/setup_script.h"

struct PackItem {
    std::string name;  // below the folder, "\" between the pieces
    std::string path;  // where pack reads it, UTF-8
    uint32_t attributes = 0;
    uint64_t writeTime = 0;  // 100 ns since 1601, UTC
    uint64_t size = 0;
    uint32_t block = 0;
    uint64_t offsetInBlock = 0;
    uint32_t crc = 0;
};

// Every file and sub-folder of folder, in the table's order: a folder's items
// before those of its sub-folders, each folder's names without case. "" or
// the reason the folder cannot be read.
std::string ListPackageFolder(const std::string& folder, std::vector<PackItem>& items);

// A name of the package Windows cannot hold (support/file_name_rules.h), with
// the item's name first; collision: two names Windows holds as one, which
// --force never packs (one file's bytes would land under the other's name).
struct NameFinding {
    std::string text;
    bool collision;
};
std::vector<NameFinding> PackageNameFindings(const std::vector<PackItem>& items);

// The items as a table the installer's search runs over (names point into items).
PayloadToc TableOfItems(const std::vector<PackItem>& items);

struct ScriptFileLine {
    int line;
    FileEntry entry;  // the source side, as the installer reads it
};
// The [Files] lines of a script that the installer keeps, with their lines.
std::vector<ScriptFileLine> FilesLines(const std::string& script);

struct Coverage {
    std::vector<int> matchNothing;              // lines whose search finds no file or folder
    std::vector<std::string> neverInstalled;    // files no line installs
    std::vector<std::pair<int, size_t>> installs;  // a line and an item it installs
};
Coverage CheckCoverage(const std::vector<ScriptFileLine>& lines, const std::vector<PackItem>& items);

struct PayloadFigures {
    uint64_t rawBytes = 0;
    uint64_t payloadBytes = 0;
    uint32_t blocks = 0;
    uint32_t storedBlocks = 0;
    uint32_t largestDictionary = 0;
};
// How the files are cut into blocks and coded. Measured on the first 118 MB
// of Wine's own DLLs: one block per file packed them into 29.7 MB, 64 MiB
// blocks into 14.0 MB, since the DLLs share their code across files; one
// block for all would need a dictionary, in the installer too, as large as
// the package. Tests make small ones to reach the installer's rarer paths.
struct PayloadShape {
    // Raw bytes per block: a stored run is cut at it; a coded run goes into
    // as many blocks as it gives, cut where their decoding work is equal.
    uint64_t blockTarget = 64ull << 20;
    uint32_t dictionary = 0;             // 0: level 9's, fitted to the block
    // A coded run this large goes into two blocks at least, for the
    // installer's two decoders; below it, one saves less than its start costs.
    uint64_t twoDecodersFrom = 4u << 20;
};
// Reads, checks and codes every file and writes the whole payload to out.
// "" or the reason (a file that changed while packing, a payload of 2 GiB).
std::string WritePayload(std::vector<PackItem>& items, std::ostream& out, PayloadFigures& figures,
                         const PayloadShape& shape = PayloadShape());

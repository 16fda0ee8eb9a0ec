/*
 * Parses isutool's arguments and runs one of three commands: check and pack are carried out here,
 * while plan is handed to PrintInstallPlan. Check and Pack both start from CheckScript's findings
 * on the raw script bytes. With a package folder, they also list that folder and compare it with
 * the script's [Files] lines. Reports go to the out stream and diagnostics to the err stream. Each
 * path returns the exit code itself: 0 when fine, 1 when errors are found or a pack is refused, 2
 * for bad usage or an unreadable input.
 */
#include "tools/isutool/cli.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/isutool/check.h"
#include "tools/isutool/pack.h"
#include "tools/isutool/payload_pack.h"
#include "tools/isutool/pe_image.h"
#include "tools/isutool/plan.h"

namespace {

// Printed whole for --help and after every bad-usage message, so it must keep describing the
// options that the parser in IsutoolMain actually accepts.
const char kUsage[] =
    "usage: isutool check [--files DIR] SCRIPT\n"
    "       isutool pack [--force] [--files DIR] SETUP.EXE SCRIPT OUTPUT\n"
    "       isutool plan [--target 32|64] [--existing DEST] SCRIPT DIR\n"
    "       isutool plan [--target 32|64] [--existing DEST] --files DIR SCRIPT\n"
    "       isutool --help | --version\n"
    "\n"
    "check  reads SCRIPT exactly as the installer does and lists every line it will\n"
    "       skip or read differently from what was probably meant, as\n"
    "       \"file:line: error: reason\" (or warning). With --files, also the\n"
    "       [Files] lines that match nothing in the package folder DIR.\n"
    "pack   writes OUTPUT = SETUP.EXE + marker + SCRIPT + a Ctrl-Z byte: a\n"
    "       self-contained installer that extracts its script at start-up. The\n"
    "       Ctrl-Z ends the script, so a signature appended later is not read as\n"
    "       script lines: pack first, then sign OUTPUT. Refuses, and writes nothing,\n"
    "       when SETUP.EXE is not a 32-bit Windows program or is signed already,\n"
    "       when the installer would not find the script behind the appended\n"
    "       marker, or when SCRIPT has check errors (--force packs it anyway).\n"
    "       OUTPUT is never SETUP.EXE or SCRIPT themselves.\n"
    "       --files DIR appends every file and sub-folder of DIR after the\n"
    "       Ctrl-Z, LZMA-compressed with a checksum for each file: one file that\n"
    "       installs without a folder beside it. Refuses as well when DIR holds a\n"
    "       file that no [Files] line installs (--force packs it anyway) or when\n"
    "       the payload would pass 2 GiB.\n"
    "plan   prints what Setup.exe started in DIR (the package's files beside the\n"
    "       script) would do with the script's own folders and boxes, as the\n"
    "       installer's interpreter and copy rules decide it: the folders made,\n"
    "       each file copied, backed up, kept or skipped (with the [Files] entry or\n"
    "       the reason), the shortcuts, the uninstall entry's registry values, the\n"
    "       uninstall log line by line, and the program started at the end. The\n"
    "       destination is taken as empty; --existing DEST stands for it as it is\n"
    "       before the install, so that \"^\" and \"#\" entries show their choice.\n"
    "       Nothing is installed; check's findings go to the error output.\n"
    "       --files DIR: the single file that pack --files DIR makes, which\n"
    "       installs DIR's files by the same rules.\n"
    "       --target 32|64: plans for 32- or 64-bit Windows, with the folders and\n"
    "       registry view the script's install mode (~x) gets there; a 64-bit-only\n"
    "       script for 32 is refused (exit 1). The Linux tool assumes a standard\n"
    "       machine of that kind (32 without the option); isutool.exe plans for\n"
    "       the Windows it runs on and takes only its kind.\n"
    "\n"
    "Exit code: 0 fine (warnings only), 1 errors found or pack refused,\n"
    "2 bad usage or an unreadable file.\n"
    "For plan, a named package file that is missing is an error too.\n";

// Opens the file in binary mode, so the bytes reach CheckScript and the packer without any newline
// translation. An open failure or a hard read error gives false, while an empty file gives true
// with empty bytes.
bool ReadWholeFile(const std::string& name, std::string& bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Enough of a file for its image headers.
std::string FileHead(const std::string& name) {
    // Reads at most 4096 bytes. A shorter file yields a shorter string through gcount, and a file
    // that cannot be opened yields an empty string, because a failed stream reads nothing.
    std::ifstream in(name, std::ios::binary);
    std::string head(4096, '\0');
    in.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// Every usage error exits with 2, which keeps it apart from the 1 that means findings or a refused
// pack.
int BadUsage(std::ostream& err, const std::string& why) {
    err << "isutool: " << why << "\n" << kUsage;
    return 2;
}

// Only Pack uses this; Check turns the same lines into findings instead, so that they sort by line
// together with the script's own findings.
void PrintCoverage(std::ostream& out, const std::string& scriptName, const std::string& folder,
                   const std::vector<int>& lines) {
    for (int line : lines)
        out << scriptName << ':' << line << ": warning: the line matches nothing in " << folder << "\n";
}

// Names Windows cannot hold stop the pack; --force packs those Windows only
// refuses (the installer then refuses the payload), never two names Windows
// holds as one.
bool PackageNamesHold(std::ostream& err, const std::string& folder, const std::vector<NameFinding>& names,
                      bool force) {
    // Set once any name is a case-only collision, and it then stays set; --force cannot override
    // it.
    bool collision = false;
    for (const NameFinding& name : names) {
        collision = collision || name.collision;
        // A name is printed as a warning only when --force will let it through; otherwise it is
        // printed without a prefix, as part of the refusal below.
        err << "isutool: " << (force && !name.collision ? "warning: " : "") << folder << "\\" << name.text << "\n";
    }
    // For example, --force with two bad names and no collision returns true, while --force with a
    // single collision returns false and writes the refusal line.
    if (names.empty() || (force && !collision)) return true;
    err << "isutool: " << folder << " holds names Windows cannot hold; nothing written"
        << (collision ? " (--force does not pack names that differ only in case)\n" : " (--force packs them anyway)\n");
    return false;
}

// Folder problems are added as extra findings rather than printed straight away, so the exit code
// counts the name errors along with the script's errors, while coverage and machine mismatches
// stay warnings.
int Check(const std::string& scriptName, const std::string& folder, std::ostream& out, std::ostream& err) {
    std::string script;
    if (!ReadWholeFile(scriptName, script)) {
        err << "isutool: cannot read " << scriptName << "\n";
        return 2;
    }
    std::vector<Finding> findings = CheckScript(script);
    if (!folder.empty()) {
        std::vector<PackItem> items;
        std::string problem = ListPackageFolder(folder, items);
        if (!problem.empty()) {
            err << "isutool: " << problem << "\n";
            return 2;
        }
        for (const NameFinding& name : PackageNameFindings(items))
            findings.push_back({1, Severity::Error, folder + "\\" + name.text});
        Coverage coverage = CheckCoverage(FilesLines(script), items);
        for (int line : coverage.matchNothing)
            findings.push_back({line, Severity::Warning, "the line matches nothing in " + folder});
        for (const std::string& name : coverage.neverInstalled)
            findings.push_back({1, Severity::Warning, folder + "\\" + name + " is in the package, but no line installs it"});
        std::vector<FilesLineFolder> kinds = FilesLineFolders(script);
        // Each installed item is compared with every FilesLineFolder entry of its line. Lines
        // whose folder is neither 32- nor 64-bit have no entry and so get no mismatch check, and
        // directories are skipped.
        for (const auto& [line, at] : coverage.installs)
            for (const FilesLineFolder& kind : kinds) {
                if (kind.line != line || (items[at].attributes & kAttrDirectory)) continue;
                // Only the first 4096 bytes are read, which is enough for LibraryBits to classify
                // the image.
                std::string mismatch = MachineMismatch(folder + "\\" + items[at].name, LibraryBits(FileHead(items[at].path)), kind);
                if (!mismatch.empty()) findings.push_back({line, Severity::Warning, mismatch});
            }
    }
    // Both reports come before the findings, and an empty report prints no line at all.
    std::string encoding = EncodingReport(script);
    if (!encoding.empty()) out << scriptName << ": " << encoding << '\n';
    std::string mode = ModeReport(script);
    if (!mode.empty()) out << scriptName << ": " << mode << '\n';
    PrintFindings(out, scriptName, findings);
    return ErrorCount(findings) ? 1 : 0;
}

struct PackRequest {
    bool force = false;
    std::string folder;  // --files; empty: the folder form
    std::string image, script, output;
};

// The checks run in order, and each one returns before anything is written. They are: reading the
// inputs (2), an output that overwrites an input (1), an unpackable image (1), the marker position
// (1), script errors (1 unless --force), the folder listing (2), unholdable names, and unpackaged
// files.
int Pack(const PackRequest& request, std::ostream& out, std::ostream& err) {
    const std::string& imageName = request.image;
    const std::string& scriptName = request.script;
    std::string image, script;
    if (!ReadWholeFile(imageName, image)) {
        err << "isutool: cannot read " << imageName << "\n";
        return 2;
    }
    if (!ReadWholeFile(scriptName, script)) {
        err << "isutool: cannot read " << scriptName << "\n";
        return 2;
    }
    std::string problem = OutputOverwritesInput(request.output, {imageName, scriptName});
    if (!problem.empty()) {
        err << "isutool: " << problem << "\n";
        return 1;
    }
    problem = PackableImageProblem(image, imageName);
    if (!problem.empty()) {
        err << "isutool: " << problem << ". Nothing written.\n";
        return 1;
    }
    // The appended marker has to be the first one the installer finds. For a 1000-byte image,
    // markerEnd must be exactly 1016.
    long long markerEnd = MarkerEndAfterAppending(image);
    long long expected = static_cast<long long>(image.size()) + 16;
    if (markerEnd != expected) {
        // A non-negative end inside the image means an earlier marker would win. Any other value,
        // whether negative or past the image but not the expected end, counts as the image's tail
        // running into the marker.
        if (markerEnd >= 0 && markerEnd < static_cast<long long>(image.size()))
            err << "isutool: " << imageName << " already contains the script marker (ending at byte " << markerEnd
                << "); the installer would read the wrong script. Nothing written.\n";
        else
            err << "isutool: the end of " << imageName
                << " runs into the marker so that the installer would not find it. Nothing written.\n";
        return 1;
    }
    std::vector<Finding> findings = CheckScript(script);
    // Findings are printed only when there is at least one error; a script with warnings alone
    // packs silently.
    if (ErrorCount(findings)) {
        PrintFindings(err, scriptName, findings);
        if (!request.force) {
            err << "isutool: " << scriptName << " has errors; nothing written (--force packs it anyway)\n";
            return 1;
        }
    }
    std::vector<PackItem> items;
    if (!request.folder.empty()) {
        problem = ListPackageFolder(request.folder, items);
        if (!problem.empty()) {
            err << "isutool: " << problem << ". Nothing written.\n";
            return 2;
        }
        // This runs before coverage, so an unholdable name stops the pack before any coverage
        // warning is printed.
        if (!PackageNamesHold(err, request.folder, PackageNameFindings(items), request.force)) return 1;
        Coverage coverage = CheckCoverage(FilesLines(script), items);
        PrintCoverage(err, scriptName, request.folder, coverage.matchNothing);
        for (const std::string& name : coverage.neverInstalled)
            err << "isutool: warning: " << request.folder << "\\" << name
                << " is in the package, but no [Files] line of " << scriptName << " installs it\n";
        // The coverage warnings above are printed even when --force lets the pack continue.
        if (!coverage.neverInstalled.empty() && !request.force) {
            err << "isutool: " << request.folder
                << " holds files the installer can never install; nothing written (--force packs them anyway)\n";
            return 1;
        }
    }
    PayloadFigures figures;
    // A null item list means no payload at all, so only the image, marker, script and Ctrl-Z are
    // written.
    std::string failure = WritePackedInstaller(image, script, request.output,
                                               request.folder.empty() ? nullptr : &items, &figures);
    if (!failure.empty()) {
        err << "isutool: " << failure << ". Nothing written.\n";
        return 1;
    }
    // The summary is printed only for the payload form; without a folder, a successful pack prints
    // nothing.
    if (!request.folder.empty())
        out << request.output << ": " << items.size() << " files and folders, " << figures.rawBytes << " bytes in "
            << figures.payloadBytes << " bytes of payload (" << figures.blocks << " blocks, " << figures.storedBlocks
            << " stored; dictionary " << figures.largestDictionary << " bytes)\n";
    return 0;
}

}  // namespace

int IsutoolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --help and --version are recognized only as the sole argument; with any other argument
    // beside them they fall through to command parsing.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        // ISUTOOL_VERSION must expand to a string literal, because it is joined to its neighbours
        // by literal concatenation.
        out << "isutool " ISUTOOL_VERSION "\n";
        return 0;
    }
    if (args.empty()) return BadUsage(err, "no command");
    if (args[0] == "plan") {
        PlanRequest request;
        std::vector<std::string> operands;
        std::string files;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--existing") {
                // --existing accepts an empty value, whereas --files below rejects one.
                if (++i == args.size()) return BadUsage(err, "--existing takes a folder");
                request.existing = args[i];
            } else if (args[i] == "--files") {
                if (++i == args.size() || args[i].empty()) return BadUsage(err, "--files takes a folder");
                files = args[i];
            } else if (args[i] == "--target") {
                if (++i == args.size() || (args[i] != "32" && args[i] != "64"))
                    return BadUsage(err, "--target takes 32 or 64");
                // A repeated option keeps its last value; the same holds for --existing and
                // --files.
                request.target = args[i] == "32" ? 32 : 64;
            } else if (args[i].rfind("--", 0) == 0) {
                return BadUsage(err, "unknown option " + args[i]);
            } else {
                operands.push_back(args[i]);
            }
        }
        // The single-file form installs what pack --files DIR packed, by the
        // same search rules as the folder form: the plan is that folder's.
        if (operands.size() != (files.empty() ? 2u : 1u))
            return BadUsage(err, "plan takes SCRIPT DIR, or --files DIR SCRIPT");
        request.script = operands[0];
        request.package = files.empty() ? operands[1] : files;
        return PrintInstallPlan(request, out, err);
    }
    // Check and pack share this loop and its PackRequest; check uses only the folder.
    if (args[0] != "check" && args[0] != "pack") return BadUsage(err, "unknown command " + args[0]);
    PackRequest request;
    std::vector<std::string> files;
    for (size_t i = 1; i < args.size(); ++i) {
        // --force counts only for pack; for check it falls through to the unknown-option branch
        // and exits with 2.
        if (args[i] == "--force" && args[0] == "pack") {
            request.force = true;
        } else if (args[i] == "--files") {
            // This checks ahead before consuming the value, so a trailing or empty --files is
            // refused instead of indexing past the end.
            if (i + 1 == args.size() || args[i + 1].empty()) return BadUsage(err, "--files takes a folder");
            request.folder = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return BadUsage(err, "unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (args[0] == "check") {
        if (files.size() != 1) return BadUsage(err, "check takes one SCRIPT");
        return Check(files[0], request.folder, out, err);
    }
    // Positional operands are taken in order, with options allowed anywhere between them.
    if (files.size() != 3) return BadUsage(err, "pack takes SETUP.EXE SCRIPT OUTPUT");
    request.image = files[0];
    request.script = files[1];
    request.output = files[2];
    return Pack(request, out, err);
}

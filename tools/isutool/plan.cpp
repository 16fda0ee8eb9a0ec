#include "tools/isutool/plan.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "install/copy_plan.h"
#include "install/copy_rules.h"
#include "install/run_steps.h"
#include "install/shortcut_rules.h"
#include "install/uninstall_entry_rules.h"
#include "platform/platform.h"
#include "script/plan_pass.h"
#include "script/setup_script.h"
#include "support/files.h"
#include "support/paths.h"
#include "script/install_mode_rules.h"
#include "support/registry.h"
#include "support/strings.h"
#include "tools/isutool/check.h"
#include "tools/isutool/payload_pack.h"
#include "uninstall_data/data_digest.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/log_writer.h"
#ifndef _WIN32
#include "platform/posix/fake_hooks.h"
#endif

namespace fs = std::filesystem;

namespace {

std::string S(const Text& t) { return std::string(t.view()); }

// A path of the platform's own form; the installer's texts use "\".
fs::path NativePath(const Text& t) {
    std::string s = S(t);
#ifndef _WIN32
    for (char& c : s)
        if (c == '\\') c = '/';
#endif
    return fs::path(s);
}

#ifndef _WIN32
// Linux has no registry and no shell folders: the plan assumes those of a
// standard Windows machine, and the Windows folder the stand-in answers.
// A 64-bit machine answers a 32-bit program from its 32-bit view ("(x86)").
void AssumeAStandardMachine(bool windows64) {
    const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    PlatFakeWindows64(windows64);
    for (bool view64 : {false, true}) {
        PlatUseNativeView(view64);
        const char* programFiles = windows64 && !view64 ? "C:\\Program Files (x86)" : "C:\\Program Files";
        PlatRegSetString(RegRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir", programFiles);
        PlatRegSetString(RegRoot::LocalMachine, kCurrentVersion, "CommonFilesDir",
                         (std::string(programFiles) + "\\Common Files").c_str());
    }
    PlatUseNativeView(false);
    const char kStartMenu[] = "C:\\users\\<user>\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
    PlatFakeSpecialFolder(kCsidlDesktop, "C:\\users\\<user>\\Desktop");
    PlatFakeSpecialFolder(kCsidlStartMenu, kStartMenu);
    PlatFakeSpecialFolder(kCsidlPrograms, (std::string(kStartMenu) + "\\Programs").c_str());
    PlatFakeSpecialFolder(kCsidlStartup, (std::string(kStartMenu) + "\\Programs\\StartUp").c_str());
}
#endif

// The machine's folders as an install would find them, kept below a temporary
// root: every file an earlier step made is there (as a file of its size, no
// bytes), so that a later "^" or "#" entry decides as it would after the real
// copy. "C:\x" lives at root\C\x, "\x" at root\-\x and a relative "x" at root\+\x.
struct StandIn {
    Text root;

    Text Of(const Text& real) const {
        if (real.size() >= 2 && real[1] == ':') return root + "\\" + Text(real.Sub(0, 1)) + real.Sub(2);
        if (!real.empty() && real[0] == '\\') return root + "\\-" + real;
        return root + "\\+\\" + real;
    }

    Text Back(const Text& standIn) const {
        if (standIn.size() < root.size() + 2 || !(standIn.Sub(0, root.size()) == root)) return standIn;
        Text rest = standIn.Sub(root.size() + 1);
        char first = rest[0];
        Text tail = rest.Sub(1);
        if (first == '-') return tail;
        if (first == '+') return tail.empty() ? tail : tail.Sub(1);
        return Text(rest.Sub(0, 1)) + ":" + tail;
    }
};

void MakeFileOfSize(const Text& name, uint64_t size) {
    fs::path path = NativePath(name);
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    { std::ofstream touch(path, std::ios::binary); }
    fs::resize_file(path, size, ignored);
}

// The destination before the install, as files of the same names and sizes.
void MirrorExisting(const fs::path& from, const fs::path& to) {
    std::error_code ignored;
    fs::create_directories(to, ignored);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from, ignored)) {
        fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(target, ignored);
        else if (e.is_regular_file())
            MakeFileOfSize(Text(target.string().c_str()), e.file_size());
    }
}

// A folder the machine has before the install: on Windows the machine's own;
// on Linux one of the standard machine's or a folder above it.
bool MachineHasFolder(const Text& path) {
#ifdef _WIN32
    return IsExistingDirectory(path);
#else
    const Text known[] = {"C:\\Program Files\\Common Files", "C:\\Program Files (x86)\\Common Files",
                          PlatformFolder(PlatSystemDirectory),
                          SpecialFolderPath(kCsidlStartup), SpecialFolderPath(kCsidlDesktop)};
    Text upper = UpperText(WithoutTrailingBackslash(path));
    for (const Text& folder : known) {
        Text k = UpperText(folder);
        if (k == upper || (k.size() > upper.size() && k.Sub(0, upper.size() + 1) == upper + "\\")) return true;
    }
    return false;
#endif
}

std::string EntryLabel(int32_t k, const FileEntry& e) {
    std::string flag = e.CopyFlag == ' ' ? "" : std::string(1, e.CopyFlag);
    return "[Files] entry " + std::to_string(k + 1) + ": " + flag + S(e.SourceBase) + S(e.SourceExt) + "=~" +
           std::string(1, e.DestLetter);
}

struct Planner {
    std::ostream& out;
    StandIn standIn;
    Text sourceFolder;
    std::string entry;      // the label of the entry being walked
    uint64_t written = 0;   // bytes of the package's files copied
    int errors = 0;
    InstallRecord record;   // what the install would write into <~n>.unr, as the installer adds to it

    // Each level of folder (a real path) that neither an earlier step nor the
    // machine has is one the install makes, from the top down.
    void MakeFolders(const Text& folder) {
        Text path = WithoutTrailingBackslash(folder);
        for (size_t at = 3; at <= path.size(); ++at) {
            if (at < path.size() && path[at] != '\\') continue;
            Text level = path.Sub(0, at);
            if (IsExistingDirectory(standIn.Of(level)) || MachineHasFolder(level)) continue;
            RecordCreatedFolder(level, &record);
            std::error_code ignored;
            fs::create_directories(NativePath(standIn.Of(level)), ignored);
        }
    }

    std::string Source(const Text& path) const {
        Text relative = path.Sub(0, sourceFolder.size()) == sourceFolder ? path.Sub(sourceFolder.size()) : path;
        return S(relative);
    }

    void Step(const CopyStep& step) {
        switch (step.kind) {
        case CopyStepKind::Copy:
            MakeFileOfSize(step.to, step.size);
            AddRecordItem(record, RecordKind::File, standIn.Back(step.to), step.size, PlatUtcDosTime(step.time));
            written += step.size;
            out << "copy " << Source(step.from) << " -> " << S(standIn.Back(step.to)) << " (" << step.size
                << " bytes; " << entry << ")\n";
            break;
        case CopyStepKind::BackUp:
            MakeFileOfSize(step.to, step.size);
            AddRecordItem(record, RecordKind::Backup, standIn.Back(step.to), step.size, PlatUtcDosTime(step.time));
            out << "back up " << S(standIn.Back(step.from)) << " -> " << S(standIn.Back(step.to)) << " ("
                << step.size << " bytes; " << entry << ")\n";
            break;
        case CopyStepKind::Missing:
            ++errors;
            out << "missing " << Source(step.from) << " (not in the package: an error line; " << entry << ")\n";
            break;
        case CopyStepKind::Passed:
            // A folder's search names the folder itself and its parent; the install says nothing of them.
            if (FileNamePart(step.from) == "." || FileNamePart(step.from) == "..") break;
            out << "skip " << Source(step.from) << " (" << PassedReason(step) << ")\n";
            break;
        }
    }

    static const char* PassedReason(const CopyStep& step) {
        Text name = FileNamePart(step.from);
        if (name.front() == '.') return "dot-named";
        if (step.code & kAttrDirectory) return "a folder";
        if (IsReservedName(name)) return "reserved name";
        return "excluded by an =~e entry";
    }

    static void Sink(const CopyStep& step, void* context) { static_cast<Planner*>(context)->Step(step); }

    // What the search leaves out before any rule sees it.
    void HiddenItems(const CopyPaths& paths) {
        TSearchRec rec;
        uint32_t code = SearchFirst(paths.SearchPattern, kAttrDirectory | kAttrHidden | kAttrSystem, rec);
        while (code == 0) {
            bool selfOrParent = rec.SearchName == "." || rec.SearchName == "..";
            if (!selfOrParent && (rec.SearchAttr & (kAttrHidden | kAttrSystem))) {
                const char* why = rec.SearchName.front() == '.' ? "dot-named"
                                  : (rec.SearchAttr & kAttrHidden) ? "hidden"
                                                                   : "system";
                out << "skip " << S(paths.SubFolder + rec.SearchName) << " (" << why << ")\n";
            }
            code = SearchNext(rec);
        }
        SearchClose(rec);
    }
};

void PlanFiles(Planner& p, const InterpretedScript& r) {
    const SetupScriptRecord& s = r.script;
    std::vector<FileEntry> table(s.FileTable, s.FileTable + s.FileCount);
    for (FileEntry& e : table) e.DestFolder = p.standIn.Of(e.DestFolder);

    std::set<std::string> folders;
    // A run that can be rolled back makes ~o first, for its journal: the copy
    // then finds it there, and the record does not name it.
    if (s.Rollback && !r.variables.o.empty()) {
        Text o = WithTrailingBackslash(p.standIn.Of(r.variables.o));
        folders.insert(S(o));
        if (!IsExistingDirectory(o) && !MachineHasFolder(WithoutTrailingBackslash(r.variables.o)))
            p.out << "folder " << S(WithTrailingBackslash(r.variables.o)) << "\n";
        std::error_code ignored;
        fs::create_directories(NativePath(o), ignored);
    }
    for (const FileEntry& e : table) {
        Text folder = DeriveCopyPaths(e, p.sourceFolder).DestFolder;
        if (folders.insert(S(folder)).second && !IsExistingDirectory(folder))
            p.out << "folder " << S(p.standIn.Back(folder)) << "\n";
        p.MakeFolders(p.standIn.Back(folder));
        std::error_code ignored;
        fs::create_directories(NativePath(folder), ignored);
    }
    if (s.FilesDropped > 0)
        p.out << "error: " << s.FilesDropped << " [Files] lines beyond the first " << kTableSlots
              << " are not installed\n";

    // One entry at a time, with every exclusion entry beside it, so that each
    // step is told by the entry that makes it; the rules see what they see in
    // the whole table.
    std::vector<FileEntry> exclusions;
    for (const FileEntry& e : table)
        if (e.DestLetter == 'e') exclusions.push_back(e);
    for (size_t k = 0; k < table.size(); ++k) {
        const FileEntry& e = table[k];
        if (e.DestLetter == 'e') continue;
        p.entry = EntryLabel(static_cast<int32_t>(k), s.FileTable[k]);
        CopyPaths paths = DeriveCopyPaths(e, p.sourceFolder);
        if (e.CopyFlag == '#' && IsExistingFile(paths.DestTestName))
            p.out << "keep " << S(p.standIn.Back(paths.DestTestName)) << " (there already; " << p.entry << ")\n";
        std::vector<FileEntry> walked{e};
        walked.insert(walked.end(), exclusions.begin(), exclusions.end());
        WalkCopySteps(walked.data(), static_cast<int32_t>(walked.size()), p.sourceFolder, Planner::Sink, &p);
        p.HiddenItems(paths);
    }
}

// Each group folder is named once, before its first shortcut.
struct ShortcutPlan {
    Planner& p;
    std::set<std::string> folders;
};

void PlanShortcut(const ShortcutStep& step, void* context) {
    ShortcutPlan& plan = *static_cast<ShortcutPlan*>(context);
    Planner& p = plan.p;
    std::ostream& out = p.out;
    switch (step.kind) {
    case ShortcutStepKind::Dropped:
        out << "error: " << step.count << " [GroupIcons] lines beyond the first " << kTableSlots
            << " get no shortcut\n";
        break;
    case ShortcutStepKind::Link: {
        Text folder = FilePathPart(step.link);
        if (step.inGroup && plan.folders.insert(S(folder)).second) out << "folder " << S(folder) << "\n";
        p.MakeFolders(folder);
        AddRecordItem(p.record, RecordKind::Shortcut, step.link);
        out << "shortcut " << S(step.link) << " -> " << S(step.icon->LinkTarget);
        Text arguments = QuotedArguments(step.icon->LinkArguments);
        if (!arguments.empty()) out << " arguments " << S(arguments);
        out << "\n";
        break;
    }
    case ShortcutStepKind::NoFolder:
        out << "error: no folder for the special icon " << S(step.icon->LinkName) << "\n";
        break;
    }
}

// Lines ended by CR LF, each printed indented by two blanks.
void PrintLines(std::ostream& out, const Text& text) {
    std::string lines = S(text);
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find("\r\n", at);
        if (end == std::string::npos) end = lines.size();
        out << "  " << lines.substr(at, end - at) << "\n";
        at = end + 2;
    }
}

// Where a key of HKEY_LOCAL_MACHINE\SOFTWARE lands: a 32-bit program's view
// on 64-bit Windows is WOW6432Node, as 64-bit tools (and regedit) show it.
Text RegistryViewKey(const Text& key, InstallMode mode) {
    const Text software = "SOFTWARE\\";
    bool view32 = PlatIs64BitWindows() && !DecideInstallMode(mode, true).nativeView;
    if (!view32 || UpperText(key.Sub(0, software.size())) != software) return key;
    return key.Sub(0, software.size()) + "WOW6432Node\\" + key.Sub(software.size());
}

// The kind of Windows planned for, what the mode makes of it, and the folders
// the script's variables get there. False: the mode refuses this Windows.
bool PrintTarget(std::ostream& out, const InterpretedScript& r) {
    bool windows64 = PlatIs64BitWindows();
    InstallModeDecision d = DecideInstallMode(r.script.Mode, windows64);
    out << "target: " << (windows64 ? "64" : "32") << "-bit Windows, install mode " << InstallModeName(r.script.Mode)
        << ": ";
    if (d.refuse) {
        out << "refused (exit code 5): " << kOnly64BitText << "\n";
        return false;
    }
    if (!windows64)
        out << "the only folders and registry view this Windows has\n";
    else if (d.nativeView)
        out << "64-bit folders, the registry's 64-bit view, System32 without redirection\n";
    else
        out << "32-bit folders, the registry's WOW6432Node view, files for the System folder land in SysWOW64\n";
    const std::pair<const char*, const Text*> folders[] = {
        {"~a", &r.variables.a}, {"~o", &r.variables.o}, {"~p", &r.variables.p}, {"~v", &r.variables.v},
        {"~c", &r.variables.c}, {"~k", &r.variables.k}, {"~t", &r.variables.t}};
    for (const auto& [name, value] : folders)
        if (!value->empty()) out << "  " << name << " " << S(*value) << "\n";
    return true;
}

// What the steps of the plan hand on to each other, as the run's do.
struct StepPlan {
    Planner& p;
    const InterpretedScript& r;
    const IconChoices& choices;
    Text installer;
    UninstallEntryValues entry;
    Text log;
    Text record;
};

void PlanEntry(StepPlan& plan) {
    const InterpretedScript& r = plan.r;
    std::ostream& out = plan.p.out;
    plan.entry = UninstallEntryValuesFor(EntryFactsFor(r.script, r.variables, r.paths, plan.p.written));
    AddRecordItem(plan.p.record, RecordKind::Entry, UninstallEntryName(r.variables.n, r.variables.u));
    out << "registry HKEY_LOCAL_MACHINE\\" << S(RegistryViewKey(plan.entry.key, r.script.Mode)) << "\n";
    for (int k = 0; k < plan.entry.count; ++k) {
        const EntryValue& v = plan.entry.values[k];
        if (v.isDword)
            out << "  " << v.name << " REG_DWORD " << v.number << "\n";
        else
            out << "  " << v.name << " REG_SZ " << S(v.text) << "\n";
    }
}

void PlanLog(StepPlan& plan) {
    const InterpretedScript& r = plan.r;
    std::ostream& out = plan.p.out;
    plan.log = UninstallLogText(LogFactsFor(r.script, r.variables, r.paths, plan.choices));
    Text logName = UninstallLogName(r.variables.o, r.variables.n);
    out << "uninstall log " << S(logName) << " (" << plan.log.size() << " bytes, each line below ended by CR LF)\n";
    PrintLines(out, plan.log);
    plan.p.MakeFolders(FilePathPart(logName));
}

void PlanRecord(StepPlan& plan) {
    const InterpretedScript& r = plan.r;
    std::ostream& out = plan.p.out;
    plan.record = InstallRecordText(plan.p.record);
    out << "install record " << S(InstallRecordName(r.variables.o, r.variables.n)) << " (" << plan.record.size()
        << " bytes, each line below ended by CR LF)\n";
    PrintLines(out, plan.record);
}

// The entry's proof of the two files, written once both are complete.
void PlanDigest(StepPlan& plan) {
    std::ostream& out = plan.p.out;
    out << "registry HKEY_LOCAL_MACHINE\\" << S(RegistryViewKey(plan.entry.key, plan.r.script.Mode)) << "\n";
    out << "  " << kDataDigestValue << " REG_SZ " << S(DataDigestText(plan.log.view(), plan.record.view())) << "\n";
}

// Started only when the install put the program there.
void PlanLaunch(StepPlan& plan) {
    LaunchStep launch = LaunchStepFor(plan.r.script, plan.installer);
    if (launch.program.empty() || !IsExistingFile(plan.p.standIn.Of(launch.program))) return;
    plan.p.out << "start " << S(launch.program) << " " << S(launch.parameters) << " (in " << S(launch.folder)
               << "; not in a silent run)\n";
}

bool PlanStep(RunStep step, void* context) {
    StepPlan& plan = *static_cast<StepPlan*>(context);
    switch (step) {
    case RunStep::Files: PlanFiles(plan.p, plan.r); break;
    case RunStep::Shortcuts: {
        ShortcutPlan shortcuts{plan.p};
        WalkShortcutSteps(plan.r.script, plan.r.variables.g, plan.choices, PlanShortcut, &shortcuts);
        break;
    }
    case RunStep::NoUninstallSupport:
        plan.p.out << "no uninstall entry and no uninstall log (~u=1 in [Options])\n";
        break;
    case RunStep::Entry: PlanEntry(plan); break;
    case RunStep::Log: PlanLog(plan); break;
    case RunStep::Record: PlanRecord(plan); break;
    case RunStep::Digest: PlanDigest(plan); break;
    case RunStep::Launch: PlanLaunch(plan); break;
    }
    return true;
}

bool ReadWholeFile(const std::string& name, std::string& bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

Text WindowsForm(const fs::path& path) { return Text(path.string().c_str()); }

// A package with names Windows cannot hold gets no plan: the install would
// not do what it said (support/file_name_rules.h).
bool PackageNamesHold(const std::string& package, std::ostream& err) {
    std::vector<PackItem> items;
    std::string problem = ListPackageFolder(package, items);
    if (!problem.empty()) {
        err << "isutool: " << problem << "\n";
        return false;
    }
    std::vector<NameFinding> names = PackageNameFindings(items);
    for (const NameFinding& name : names) err << "isutool: " << package << "\\" << name.text << "\n";
    if (!names.empty()) err << "isutool: " << package << " holds names Windows cannot hold; no plan\n";
    return names.empty();
}

}  // namespace

int PrintInstallPlan(const PlanRequest& request, std::ostream& out, std::ostream& err) {
    std::string script;
    if (!ReadWholeFile(request.script, script)) {
        err << "isutool: cannot read " << request.script << "\n";
        return 2;
    }
    std::error_code failure;
    for (const std::string* folder : {&request.package, &request.existing}) {
        if (!folder->empty() && !fs::is_directory(*folder, failure)) {
            err << "isutool: " << *folder << " is not a folder\n";
            return 2;
        }
    }
    if (!PackageNamesHold(request.package, err)) return 1;
    std::vector<Finding> findings = CheckScript(script);
    PrintFindings(err, request.script, findings);
    int errors = ErrorCount(findings);

    fs::path temp = fs::temp_directory_path(failure);
    fs::path root;
    for (int n = 0; root.empty() && n < 1000; ++n) {
        fs::path candidate = temp / ("isutool-plan-" + std::to_string(PlatTickCount()) + "-" + std::to_string(n));
        if (fs::create_directory(candidate, failure)) root = candidate;
    }
    if (root.empty()) {
        err << "isutool: cannot make a temporary folder in " << temp.string() << "\n";
        return 2;
    }

#ifndef _WIN32
    AssumeAStandardMachine(request.target == 64);
#else
    if (request.target && (request.target == 64) != PlatIs64BitWindows()) {
        err << "isutool: isutool.exe plans for the Windows it runs on, which is not " << request.target
            << "-bit Windows; the Linux isutool plans for either\n";
        fs::remove_all(root, failure);
        return 2;
    }
#endif
    Text sourceFolder = WithTrailingBackslash(WindowsForm(fs::absolute(request.package)));
    InterpretedScript r = InterpretForPlan(Text(script.data(), script.size()), sourceFolder);
    IconChoices choices = AutomaticChoices(r.script.SpecialIconMarks);
    if (request.target || r.script.Mode != InstallMode::Legacy) {
        if (!PrintTarget(out, r)) {
            fs::remove_all(root, failure);
            return 1;
        }
    }

    Planner planner{out, StandIn{WindowsForm(root)}, sourceFolder};
    planner.record.modeBits = InstallModeBits();
    if (!request.existing.empty()) MirrorExisting(request.existing, NativePath(planner.standIn.Of(r.variables.a)));
    out << "plan: " << request.script << " installed from " << request.package << " to " << S(r.variables.a)
        << (request.existing.empty() ? " (empty)" : " (as " + request.existing + ")") << "\n";
    AddRecordItem(planner.record, RecordKind::Destination, r.variables.a);
    // The machine's previous installation decides which: the plan has none.
    if (r.script.DropUnshipped)
        out << "drop every file the previous release installed and this one does not copy, unless changed since "
               "(~d=1: the installation's proven record decides, before the copy)\n";
    StepPlan steps{planner, r, choices, sourceFolder + "Setup.exe"};
    // A plan is of an install with a window: it shows the start, marked as not in a silent run.
    WalkRunSteps(r.script, false, PlanStep, &steps);
    fs::remove_all(root, failure);
    return errors + planner.errors ? 1 : 0;
}

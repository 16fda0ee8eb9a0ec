/*
 * Builds the uninstall entry's values in memory without touching the registry. EntryFactsFor
 * gathers the run's records into one struct, and UninstallEntryValuesFor turns those facts into an
 * ordered list of at most thirteen named values, which WriteUninstallEntry then writes. The
 * remaining functions each derive one value: the command lines, the parent folder, the icon and
 * the size.
 */
#include "install/uninstall_entry_rules.h"

#include "install/copy_rules.h"
#include "state/ids_and_texts.h"
#include "support/paths.h"
#include "support/strings.h"
#include "uninstall_data/log_format.h"

namespace {

void AddText(UninstallEntryValues& out, const char* name, const Text& text) {
    // There is no bounds check: UninstallEntryValuesFor adds at most thirteen values, exactly what
    // kMostEntryValues holds.
    EntryValue& v = out.values[out.count++];
    v.name = name;
    v.text = text;
}

void AddNumber(UninstallEntryValues& out, const char* name, uint32_t number) {
    EntryValue& v = out.values[out.count++];
    v.name = name;
    v.isDword = true;
    v.number = number;
}

void AddIfSet(UninstallEntryValues& out, const char* name, const Text& text) {
    if (!text.empty()) AddText(out, name, text);
}

Text UninstallerPath(const Text& o) { return WithTrailingBackslash(o) + kUninstallerFileName; }

}  // namespace

Text UninstallCommand(const Text& o, const Text& n, const Text& u) {
    Text uninstaller = UninstallerPath(o);
    // With u set, the command is the bare uninstaller path; otherwise the uninstaller path is
    // quoted and followed by n in quotes as its argument.
    if (!u.empty()) return uninstaller;
    return "\"" + uninstaller + "\" \"" + n + "\"";
}

Text LastInstallPath(const Text& destination) {
    Text s = WithoutTrailingBackslash(destination);
    // The search skips the last character, so a doubled final backslash
    // (C:\Dir\\) still yields the parent C:.
    for (size_t p = s.size() >= 1 ? s.size() - 1 : 0; p >= 1; --p)
        if (s[p - 1] == '\\') return s.Sub(0, p - 1);
    // With no backslash before the last character, as in C: or Dir, the trimmed destination itself
    // is returned; C:\Dir gives C:.
    return s;
}

Text QuietUninstallCommand(const Text& o, const Text& n) {
    return "\"" + UninstallerPath(o) + "\" /S \"" + n + "\"";
}

Text DisplayIconPath(const FileEntry* files, int32_t count, const Text& o) {
    for (int32_t k = 0; k < count; ++k) {
        const FileEntry& e = files[k];
        // Entries with destination letter e are skipped, as are entries whose extension is not
        // .exe (compared without case).
        if (e.DestLetter == 'e' || CompareTextNoCase(e.SourceExt, ".exe") != 0) continue;
        if (HasWildcards(e.SourceBase + e.SourceExt)) continue;
        return DeriveCopyPaths(e, Text()).DestTestName;
    }
    return UninstallerPath(o);
}

uint32_t SizeInKilobytes(uint64_t bytes) {
    // Any remainder rounds up: 1025 bytes give 2 and zero bytes give 0. Above 0xFFFFFFFF
    // kilobytes, the value is clamped to fit a DWORD.
    uint64_t kilobytes = bytes / 1024 + (bytes % 1024 != 0);
    return kilobytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kilobytes);
}

UninstallEntryFacts EntryFactsFor(const SetupScriptRecord& script, const SetupVariablesRecord& variables,
                                  const PathLogValuesRecord& paths, uint64_t bytesWritten) {
    UninstallEntryFacts f;
    f.n = variables.n;
    f.u = variables.u;
    f.o = variables.o;
    f.a = variables.a;
    f.lastIconPath = paths.i;
    f.files = script.FileTable;
    f.fileCount = script.FileCount;
    f.version = script.Version;
    f.bytesWritten = bytesWritten;
    return f;
}

UninstallEntryValues UninstallEntryValuesFor(const UninstallEntryFacts& f) {
    UninstallEntryValues out;
    // The key's last part and DisplayName are the same name: u when it is set, else n.
    Text name = UninstallEntryName(f.n, f.u);
    out.key = kUninstallKeyPrefix + name;
    // The four that earlier versions wrote, unchanged, and first.
    AddText(out, "DisplayName", name);
    AddText(out, "UninstallString", UninstallCommand(f.o, f.n, f.u));
    AddText(out, "LastInstallPath", LastInstallPath(f.a));
    AddText(out, "LastIconPath", f.lastIconPath);
    AddText(out, "InstallLocation", f.a);
    AddText(out, "DisplayIcon", DisplayIconPath(f.files, f.fileCount, f.o));
    AddNumber(out, "EstimatedSize", SizeInKilobytes(f.bytesWritten));
    AddNumber(out, "NoModify", 1);
    AddNumber(out, "NoRepair", 1);
    AddText(out, "QuietUninstallString", QuietUninstallCommand(f.o, f.n));
    AddIfSet(out, "DisplayVersion", f.version.DisplayVersion);
    AddIfSet(out, "Publisher", f.version.Publisher);
    AddIfSet(out, "URLInfoAbout", f.version.AboutUrl);
    return out;
}

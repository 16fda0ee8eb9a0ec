#include "install/uninstall_rules.h"

#include "support/paths.h"
#include "support/strings.h"

static const char kUninstaller[] = "Vazararo.exe";

Text UninstallEntryName(const Text& n, const Text& u) { return u.empty() ? n : u; }

Text UninstallCommand(const Text& o, const Text& n, const Text& u) {
    Text uninstaller = WithTrailingBackslash(o) + kUninstaller;
    if (!u.empty()) return uninstaller;
    return "\"" + uninstaller + "\" \"" + n + "\"";
}

Text LastInstallPath(const Text& destination) {
    Text s = WithoutTrailingBackslash(destination);
    // The search skips the last character, so a doubled final backslash
    // (C:\Dir\\) still yields the parent C:.
    for (size_t p = s.size() >= 1 ? s.size() - 1 : 0; p >= 1; --p)
        if (s[p - 1] == '\\') return s.Sub(0, p - 1);
    return s;
}

static void Line(Text& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

static void FileLines(Text& out, const FileEntry& e) {
    Text letter = Text("=~") + e.DestLetter;
    Line(out, e.SourceBase + e.SourceExt + letter);
    if (UpperText(e.SourceExt) == ".HLP") {
        // The help viewer leaves these companions beside a help file.
        Line(out, e.SourceBase + ".gid" + letter);
        Line(out, e.SourceBase + ".FTS" + letter);
    }
}

Text UninstallLogText(const UninstallLogFacts& f) {
    Text out;
    Line(out, "[DelApp]");
    Line(out, "~n=" + f.n);
    if (!f.b.empty()) Line(out, "~b=" + f.b);
    if (!f.u.empty()) Line(out, "~u=" + f.u);
    Line(out, "");
    Line(out, "[DelPaths]");
    Line(out, "~a=" + f.paths.a);
    Line(out, "~i=" + f.paths.i);
    Line(out, "~o=" + f.paths.o);
    Line(out, "~t=" + f.paths.t);
    Line(out, "~w=" + f.paths.w);
    Line(out, "");
    Line(out, "[DelFiles]");
    for (int32_t k = 0; k < f.fileCount; ++k)
        if (f.files[k].DestLetter != 'o') FileLines(out, f.files[k]);
    Line(out, f.n + ".uns=~o");
    if (f.groupSection) {
        Line(out, "");
        Line(out, "[DelGroupIcons]");
        for (int32_t k = 0; k < f.iconCount; ++k) {
            const GroupIconEntry& icon = f.icons[k];
            if (icon.LinkName.empty()) continue;
            Line(out, (icon.IconFlag == '!' ? "!" : "") + icon.LinkName + "=~i");
        }
    }
    Line(out, "");
    Line(out, "[DelSpecialIcons]");
    static const char* const kSpecialKeys[kSpecialIconCount] = {"~s=", "~d=", "~m=", "~r="};
    Text firstName = f.iconCount > 0 ? f.icons[0].LinkName : Text();
    for (int k = 0; k < kSpecialIconCount; ++k)
        if (f.specialIcons[k]) Line(out, kSpecialKeys[k] + firstName);
    Line(out, "");
    Line(out, "[DelOptions]");
    if (f.launchMode == 'b' || f.launchMode == 'u') Line(out, "~y=u");
    if (!f.extraLogValue.empty()) Line(out, "~l=" + f.extraLogValue);
    return out;
}

UninstallLogFacts LogFactsFor(const SetupScriptRecord& script, const SetupVariablesRecord& variables,
                              const PathLogValuesRecord& paths, const IconChoices& choices) {
    UninstallLogFacts f;
    f.n = variables.n;
    f.b = variables.b;
    f.u = variables.u;
    f.paths = paths;
    f.files = script.FileTable;
    f.fileCount = script.FileCount;
    f.icons = script.GroupIconTable;
    f.iconCount = script.GroupIconCount;
    f.groupSection = !script.NoShortcuts && choices.group;
    for (int k = 0; k < kSpecialIconCount; ++k) f.specialIcons[k] = choices.special[k];
    f.launchMode = script.LaunchMode;
    f.extraLogValue = script.ExtraLogValue;
    return f;
}

Text UninstallLogName(const Text& o, const Text& n) {
    return WithTrailingBackslash(o) + n + ".uns";
}

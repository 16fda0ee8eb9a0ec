/*
 * Turns an install run's facts into the uninstall texts: the UninstallString command, the last
 * install path, and the .uns log. LogFactsFor gathers the facts, then UninstallLogText writes the
 * log section by section in LogSection order, using the Line, Header, Key and FileLines helpers.
 */
#include "install/uninstall_rules.h"

#include "support/paths.h"
#include "support/strings.h"

Text UninstallCommand(const Text& o, const Text& n, const Text& u) {
    Text uninstaller = WithTrailingBackslash(o) + kUninstallerFileName;
    // With ~u set, the command is the bare uninstaller path; otherwise the quoted uninstaller is
    // given the quoted ~n, as in "C:\App\Vazararo.exe" "My App".
    if (!u.empty()) return uninstaller;
    return "\"" + uninstaller + "\" \"" + n + "\"";
}

Text LastInstallPath(const Text& destination) {
    Text s = WithoutTrailingBackslash(destination);
    // The search skips the last character, so a doubled final backslash
    // (C:\Dir\\) still yields the parent C:.
    for (size_t p = s.size() >= 1 ? s.size() - 1 : 0; p >= 1; --p)
        if (s[p - 1] == '\\') return s.Sub(0, p - 1);
    // With no backslash before the last character, the trimmed destination itself is the answer.
    return s;
}

static void Line(Text& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

static void Header(Text& out, LogSection section) {
    // An empty line parts each section after the first from the one before it.
    Line(out, "");
    Line(out, LogSectionHeader(section));
}

static Text Key(char letter) { return Text("~") + letter + "="; }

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
    Line(out, LogSectionHeader(LogSection::App));
    Line(out, Key('n') + f.n);
    if (!f.b.empty()) Line(out, Key('b') + f.b);
    if (!f.u.empty()) Line(out, Key('u') + f.u);
    Header(out, LogSection::Paths);
    const Text* paths[] = {&f.paths.a, &f.paths.i, &f.paths.o, &f.paths.t, &f.paths.w};
    for (int k = 0; kLogPathLetters[k]; ++k) Line(out, Key(kLogPathLetters[k]) + *paths[k]);
    Header(out, LogSection::Files);
    for (int32_t k = 0; k < f.fileCount; ++k)
        if (f.files[k].DestLetter != 'o') FileLines(out, f.files[k]);
    Line(out, UninstallLogFileName(f.n) + "=~o");
    if (f.groupSection) {
        Header(out, LogSection::GroupIcons);
        for (int32_t k = 0; k < f.iconCount; ++k) {
            const GroupIconEntry& icon = f.icons[k];
            // A group icon without a link name writes no line, and a '!' flag is kept in front of
            // the name.
            if (icon.LinkName.empty()) continue;
            Line(out, (icon.IconFlag == '!' ? "!" : "") + icon.LinkName + "=~i");
        }
    }
    Header(out, LogSection::SpecialIcons);
    // Every checked special folder gets the first group icon's link name, or an empty name when
    // the script has no icons.
    Text firstName = f.iconCount > 0 ? f.icons[0].LinkName : Text();
    for (int k = 0; k < kSpecialIconCount; ++k)
        if (f.specialIcons[k]) Line(out, Key(kSpecialIcons[k].letter) + firstName);
    Header(out, LogSection::Options);
    // Launch modes b and u both write the same ~y=u line; any other mode writes none.
    if (f.launchMode == 'b' || f.launchMode == 'u') Line(out, Key('y') + kLaunchBeforeRemoval);
    if (!f.extraLogValue.empty()) Line(out, Key('l') + f.extraLogValue);
    return out;
}

UninstallLogFacts LogFactsFor(const SetupScriptRecord& script, const SetupVariablesRecord& variables,
                              const PathLogValuesRecord& paths, const IconChoices& choices) {
    UninstallLogFacts f;
    f.n = variables.n;
    f.b = variables.b;
    f.u = variables.u;
    f.paths = paths;
    // The file and icon tables are held as pointers, not copied, so they must outlive the facts.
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

/*
 * Builds the whole ".uns" text from UninstallLogFacts, in the section order the reader insists on.
 * LogFactsFor gathers those facts from the script, the variables, the folder values and the icon
 * choices at the time of the run. Key lines come from kLogKeys through LogKeyText, so that table
 * decides which keys appear and in what order.
 */
#include "uninstall_data/log_writer.h"

#include "support/strings.h"

static void Line(Text& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

static void Header(Text& out, LogSection section) {
    // A blank line goes before every header except [DelApp], which UninstallLogText writes first
    // with none.
    Line(out, "");
    Line(out, LogSectionHeader(section));
}

static Text Key(char letter) { return Text("~") + letter + "="; }

static void KeyLines(Text& out, const LogValues& values, LogSection section) {
    for (int k = 0; k < kLogKeyCount; ++k) {
        const LogKeyRow& row = kLogKeys[k];
        if (row.section != section) continue;
        Text value = LogKeyText(values, row.key);
        // A key with no value is left out unless its row has writtenEmpty, so ~n and the five
        // folder keys always appear.
        if (!value.empty() || row.writtenEmpty) Line(out, Key(row.letter) + value);
    }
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
    Line(out, LogSectionHeader(LogSection::App));
    KeyLines(out, f, LogSection::App);
    Header(out, LogSection::Paths);
    KeyLines(out, f, LogSection::Paths);
    Header(out, LogSection::Files);
    for (int32_t k = 0; k < f.fileCount; ++k)
        if (f.files[k].DestLetter != 'o') FileLines(out, f.files[k]);
    Line(out, UninstallLogFileName(f.n) + "=~o");
    if (f.groupSection) {
        Header(out, LogSection::GroupIcons);
        for (int32_t k = 0; k < f.iconCount; ++k) {
            const GroupIconEntry& icon = f.icons[k];
            if (icon.LinkName.empty()) continue;
            Line(out, (icon.IconFlag == '!' ? "!" : "") + icon.LinkName + "=~i");
        }
    }
    Header(out, LogSection::SpecialIcons);
    // Each special shortcut line carries the first group icon's link name, or nothing when the
    // script has no group icons.
    Text firstName = f.iconCount > 0 ? f.icons[0].LinkName : Text();
    for (int k = 0; k < kSpecialIconCount; ++k)
        if (f.specialIcons[k]) Line(out, Key(kSpecialIcons[k].letter) + firstName);
    Header(out, LogSection::Options);
    KeyLines(out, f, LogSection::Options);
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
    // Launch modes 'b' and 'u' both give ~y=u.
    f.launchBeforeRemoval = script.LaunchMode == 'b' || script.LaunchMode == 'u';
    f.extraValue = script.ExtraLogValue;
    return f;
}

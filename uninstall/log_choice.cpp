/*
 * Reads the uninstaller's command line into its switches and target, turns a target into the path
 * of a log, and lists the logs in the uninstaller's own folder to choose from.
 * ParseUninstallArguments passes the /_COPYOF value to ParseSelfCopyLink, which gives an empty
 * link for any other form. FindLogs fills at most kLogChoiceSlots entries.
 */
#include "uninstall/log_choice.h"

#include "platform/platform.h"
#include "support/command_line_arguments.h"
#include "support/command_line_switches.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/strings.h"
#include "uninstall_data/log_format.h"
#include "uninstall_data/log_reader.h"

namespace {

// Anything but the original's form leaves the link empty: the program then runs as itself.
SelfCopyLink ParseSelfCopyLink(const Text& value) {
    SelfCopyLink link;
    uint32_t* numbers[] = {&link.process, &link.codePipe};
    size_t at = 0;
    for (uint32_t* number : numbers) {
        size_t start = at;
        // Handle values are far below a billion.
        for (; at < value.size() && value[at] >= '0' && value[at] <= '9' && at - start < 9; ++at)
            *number = *number * 10 + static_cast<uint32_t>(value[at] - '0');
        if (*number == 0 || at >= value.size() || value[at] != ',') return SelfCopyLink();
        ++at;
    }
    // The rest, commas included, is the original's path. It may be empty, which leaves the link
    // reading as not a copy.
    link.original = value.Sub(at);
    return link;
}

}  // namespace

UninstallArguments ParseUninstallArguments(const char* commandLine) {
    UninstallArguments args;
    int count = CommandLineArgumentCount(commandLine);
    // Argument 0 is the program itself. The first argument that matches none of the three switches
    // becomes the target, and any later one is ignored.
    for (int k = 1; k <= count; ++k) {
        Text argument = CommandLineArgument(commandLine, k);
        Text value;
        CommandSwitch which = MatchSwitch(argument, kUninstallerSwitches, &value);
        if (which == CommandSwitch::Silent)
            args.silent = true;
        else if (which == CommandSwitch::LogFile)
            args.reportFile = value;
        else if (which == CommandSwitch::CopyOf)
            args.copyOf = ParseSelfCopyLink(value);
        else if (args.target.empty())
            args.target = argument;
    }
    return args;
}

Text LogPathFor(const Text& ownFolder, const Text& target) {
    // A backslash, or the log extension compared without case, means a path that is used as given.
    // For example "App" becomes the own folder plus the log file name for "App".
    if (target.Find('\\') != Text::npos || UpperText(FileExtPart(target)) == UpperText(kLogExtension)) return target;
    return WithTrailingBackslash(ownFolder) + UninstallLogFileName(target);
}

void FindLogs(const Text& ownFolder, LogCandidates& found) {
    found.count = 0;
    Text folder = WithTrailingBackslash(ownFolder);
    TSearchRec rec;
    // The loop stops at the slot limit, so any further matches are not listed.
    for (uint32_t code = SearchFirst(folder + "*" + kLogExtension, 0, rec); code == 0 && found.count < kLogChoiceSlots;
         code = SearchNext(rec)) {
        // "*.uns" also finds "x.unsafe" through the short names Windows keeps.
        if (UpperText(FileExtPart(rec.SearchName)) != UpperText(kLogExtension)) continue;
        Text path = folder + rec.SearchName;
        UninstallLogRecord log;
        bool readable = ReadUninstallLog(path, log, nullptr) == LogStatus::Ok;
        found.paths[found.count] = path;
        // An unreadable log is still listed, under its file name without the extension, so it
        // still appears in the choice.
        found.names[found.count] = readable ? log.n : ReplaceFileExt(rec.SearchName, Text());
        ++found.count;
    }
    SearchClose(rec);
}

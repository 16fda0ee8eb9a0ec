/*
 * Works out the program the run may start at its end from the first file entry: its base name plus
 * ".exe" in its destination folder, or nothing when the base is a wildcard pattern.
 */
#include "install/launch_rules.h"

#include "install/copy_rules.h"
#include "support/paths.h"

bool WantsLaunch(char launchMode) { return launchMode == 'b' || launchMode == 'i'; }

Text LaunchFileName(const FileEntry& first) {
    if (HasWildcards(first.SourceBase)) return Text();
    return first.SourceBase + ".exe";
}

Text LaunchProgramPath(const FileEntry& first) {
    Text file = LaunchFileName(first);
    if (file.empty()) return Text();
    return WithTrailingBackslash(first.DestFolder) + file;
}

Text LaunchParameters(const Text& installerPath) { return "-i \"-s" + installerPath + "\""; }

/*
 * Picks the starting destination and gives drive-less paths the drive of the Windows folder.
 * CompleteDrives applies this to ~o and to each file entry's folder, so it must run after they are
 * expanded.
 */
#include "script/destination_rules.h"

const Text& StartDestination(const Text& commandLine, const Text& installLocation, const Text& script) {
    return !commandLine.empty() ? commandLine : !installLocation.empty() ? installLocation : script;
}

bool NamesNoDrive(const Text& path) {
    // A colon as the second character ("C:") or a leading "\\" (a share) names a root.
    return !path.empty() && !(path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\')));
}

Text WithDrive(const Text& path, const Text& windowsFolder) {
    if (!NamesNoDrive(path)) return path;
    // "\Apps\X" with "C:\Windows\" gives "C:\Apps\X"; "Apps\X" first gets a backslash, giving the
    // same result.
    Text whole = windowsFolder.Sub(0, 2);
    if (path[0] != '\\') whole += '\\';
    whole += path;
    return whole;
}

void CompleteDrives(SetupScriptRecord& script, SetupVariablesRecord& v) {
    v.o = WithDrive(v.o, v.w);
    for (int32_t k = 0; k < script.FileCount; ++k)
        script.FileTable[k].DestFolder = WithDrive(script.FileTable[k].DestFolder, v.w);
}

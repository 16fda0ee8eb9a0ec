#include "script/destination_rules.h"

#include "support/strings.h"

Text StartDestination(const Text& commandLine, const Text& installLocation, const Text& recordDestination,
                      const Text& script) {
    for (const Text* choice : {&commandLine, &installLocation, &recordDestination})
        if (!TrimBlanks(*choice).empty()) return *choice;
    return script;
}

bool NamesNoDrive(const Text& path) {
    return !path.empty() && !(path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\')));
}

Text WithDrive(const Text& path, const Text& windowsFolder) {
    if (!NamesNoDrive(path) || windowsFolder.size() < 2 || windowsFolder[1] != ':') return path;
    return windowsFolder.Sub(0, 2) + (path[0] == '\\' ? "" : "\\") + path;
}

void CompleteDrives(SetupScriptRecord& script, SetupVariablesRecord& v) {
    v.o = WithDrive(v.o, v.w);
    for (int32_t k = 0; k < script.FileCount; ++k)
        script.FileTable[k].DestFolder = WithDrive(script.FileTable[k].DestFolder, v.w);
}

// The 64-bit install mode: what an [Options] ~x line asks for, and what it
// means on the Windows the installer runs on.
#pragma once

#include "support/text.h"

enum class InstallMode : char {
    Legacy,  // no ~x line (or a value no version knows): the 32-bit program's folders, as always
    Only64,  // ~x=64: a package for 64-bit Windows only
    Auto,    // ~x=auto: 64-bit folders on 64-bit Windows, 32-bit folders elsewhere
};

// "64" and "auto" (in any case); anything else leaves the script as it was.
InstallMode InstallModeOfValue(const Text& value);

struct InstallModeDecision {
    bool refuse;      // a 64-bit-only package on 32-bit Windows: nothing may be written
    bool nativeView;  // the 64-bit registry view and the file system without redirection
};
InstallModeDecision DecideInstallMode(InstallMode mode, bool windows64);

// What a refused run says, on its message box and in the /LOG file.
extern const char kOnly64BitText[];
// The mode as isutool and the notes name it: "32-bit (no ~x line)", "64-bit only", "auto".
const char* InstallModeName(InstallMode mode);

/*
 * Maps a ~x value to a mode. From the mode and the running Windows it decides whether to refuse
 * and whether to use the native 64-bit view, and it gives each mode its display name.
 */
#include "script/install_mode_rules.h"

#include "support/strings.h"

InstallMode InstallModeOfValue(const Text& value) {
    if (value == "64") return InstallMode::Only64;
    // Only "auto" ignores case; anything else, the empty value included, is Legacy.
    if (CompareTextNoCase(value, "auto") == 0) return InstallMode::Auto;
    return InstallMode::Legacy;
}

InstallModeDecision DecideInstallMode(InstallMode mode, bool windows64) {
    switch (mode) {
    // Only64 refuses exactly on 32-bit Windows and uses the native view on 64-bit Windows.
    case InstallMode::Only64: return {!windows64, windows64};
    case InstallMode::Auto: return {false, windows64};
    // Legacy falls through to the end, so a value outside the enum also gets the 32-bit answer.
    case InstallMode::Legacy: break;
    }
    return {false, false};
}

const char kOnly64BitText[] = "This package is for 64-bit Windows only and cannot be installed on this 32-bit "
                              "Windows; nothing was installed.";

const char* InstallModeName(InstallMode mode) {
    switch (mode) {
    case InstallMode::Only64: return "64-bit only (~x=64)";
    case InstallMode::Auto: return "auto (~x=auto)";
    case InstallMode::Legacy: break;
    }
    return "32-bit (no ~x line)";
}

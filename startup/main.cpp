// The program's entry: start-up in its fixed order, the run mode from the
// command line, the message loop, and the end with the shutdown handlers.
#include <windows.h>

#include "install/install_run.h"
#include "platform/platform.h"
#include "script/locate.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "startup/command_line_rules.h"
#include "state/setup_state.h"
#include "support/debug_settings.h"
#include "support/files.h"
#include "support/ini.h"
#include "support/paths.h"
#include "support/shutdown.h"
#include "ui/dialogs.h"
#include "ui/dll_safety.h"
#include "ui/drawing.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"
#include "ui/wizard.h"

namespace {

Text PlatformFolder(PlatError (*query)(char*, size_t)) {
    char buffer[260] = "";
    query(buffer, 259);
    return buffer[0] ? WithTrailingBackslash(buffer) : Text();
}

void InitProcess() {
    SetupState.WindowWidth = 540;
    SetupState.WindowHeight = 300;
    IniWriteEnabled = false;
    for (int slot = 1; slot <= kControlSlotCount; ++slot) SetupState.ControlStates[slot] = '0';
    for (WizardButton& button : SetupState.WizardButtons) button = WizardButton();
    // Drops the reference the runtime's start-up took; nothing here needs it.
    FreeLibrary(GetModuleHandleA("OleAut32"));
    if (!SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS)) ErrorBox("SetPriorityClass");
    if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL)) ErrorBox("SetThreadPriority");
}

void InitSetup() {
    // First, so that "Install.isu" goes at every end of the program.
    RegisterShutdownHandler(DeleteExtractedScript);
    // Always one "\" more, also after a drive root's own.
    SetupState.SourceFolder = CurrentDirectory() + "\\";
    SetupVariables.w = PlatformFolder(PlatWindowsDirectory);
    SetupVariables.t = PlatformFolder(PlatSystemDirectory);
    SetupState.CommandHook = WizardCommand;
    int left = SetupState.WindowWidth - 220;
    for (WizardButton& button : SetupState.WizardButtons) {
        button.left = left;
        left += 70;
    }
    LocateScript();
    InterpretScript(ScriptPass::StartupPass);
}

void ChooseFirstPage() {
    RunMode mode = RunModeFromCommandLine(GetCommandLineA());
    SetupState.WizardPage = mode.firstPage;
    if (mode.firstPage != kWelcomePage) {
        SetupState.AutoMode = mode.autoMode;
        SetWizardButtons("", kNextButtonCode, kCancelButtonCode);
    }
}

}  // namespace

int main() {
    RestrictDllLoading();
    RegisterDebugShutdownHandler();
    InitDrawing();
    InitProcess();
    InitSetup();
    ChooseFirstPage();
    SetupState.PaintHook = ShowCurrentPage;
    SetupState.LastPage = kLastPage;
    SetupState.WindowCaption = SetupVariables.n + " Setup";
    RunMessageLoop();
    ExitProgram(InstallFailed() ? 1 : 0);
}

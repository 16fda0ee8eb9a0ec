#include "install/progress.h"

#include <windows.h>

#include "install/progress_rules.h"
#include "install/window_calls.h"
#include "platform/platform.h"
#include "support/run_log.h"

constexpr uint32_t kSpinnerInterval = 100;

static int32_t ProgressActive = 0;
static char SpinnerText[2] = " ";
static uint32_t LastTickTime = 0;
// The label in slot 13 was made here (not by the window) and goes at the end.
static bool SpinnerLabelIsOurs = false;

void RepaintWindow(WindowHandle window) {
    if (!window) return;
    HWND hwnd = static_cast<HWND>(window);
    RECT box;
    if (!GetClientRect(hwnd, &box)) return;
    ValidateRect(hwnd, &box);
    InvalidateRect(hwnd, &box, TRUE);
    UpdateWindow(hwnd);
}

static void AppendToPage(const Text& line) {
    SetupState.PageBody += line;
    LogPageLine(line);
    RepaintWindow(SetupState.MainWindowHandle);
}

static void Tick() {
    DispatchOneMessage();
    if (PlatTickCount() - LastTickTime <= kSpinnerInterval) return;
    LastTickTime = PlatTickCount();
    SpinnerText[0] = NextSpinnerChar(SpinnerText[0]);
    WindowHandle label = SetupState.ControlSlots[kSlotSpinner];
    if (!label) return;
    SendMessageA(static_cast<HWND>(label), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(SpinnerText));
    RepaintWindow(label);
}

static void Begin() {
    ProgressActive = 1;
    SpinnerText[0] = '|';
    WindowHandle& label = SetupState.ControlSlots[kSlotSpinner];
    if (label) return;
    label = CreateSpinnerLabel(SetupState.MainWindowHandle, SetupState.ControlFont, SpinnerText);
    SpinnerLabelIsOurs = label != nullptr;
}

static void End() {
    DestroyWindowIfAny(SetupState.ControlSlots[kSlotProgressBar]);
    SetupState.ControlSlots[kSlotProgressBar] = nullptr;
    if (SpinnerLabelIsOurs) {
        DestroyWindowIfAny(SetupState.ControlSlots[kSlotSpinner]);
        SetupState.ControlSlots[kSlotSpinner] = nullptr;
        SpinnerLabelIsOurs = false;
    }
    SpinnerText[0] = ' ';
    RepaintWindow(SetupState.MainWindowHandle);
    ProgressActive = 0;
}

void ReportProgress(int32_t action, int32_t number, const Text& text) {
    if (action == kProgressBegin) {
        Begin();
        return;
    }
    if (ProgressActive <= 0) return;
    switch (action) {
    case kProgressStepStart: LastTickTime = PlatTickCount(); break;
    case kProgressTick: Tick(); break;
    case kProgressStatus:
        LastTickTime = PlatTickCount();
        AppendToPage(StatusLineText(number, text));
        break;
    case kProgressPlain: AppendToPage(StatusLineText(0, text)); break;
    case kProgressEnd: End(); break;
    default: break;
    }
}

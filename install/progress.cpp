#include "install/progress.h"

#include <windows.h>

#include "install/progress_rules.h"
#include "install/window_calls.h"
#include "platform/platform.h"
#include "support/run_log.h"

static int32_t ProgressActive = 0;
static char SpinnerText[2] = " ";
static uint32_t LastTickTime = 0;
static ProgressClock Clock = PlatTickCount;
// The label in slot 13 was made here (not by the window) and goes at the end.
static bool SpinnerLabelIsOurs = false;
static int32_t BarShiftBits = 0;
static int32_t BarRange = 0;
static uint32_t LastCopyReport = 0;

void SetProgressClock(ProgressClock clock) { Clock = clock ? clock : PlatTickCount; }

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

static void AdvanceSpinnerIfDue() {
    if (!IntervalPassed(Clock(), LastTickTime, kSpinnerInterval)) return;
    LastTickTime = Clock();
    SpinnerText[0] = NextSpinnerChar(SpinnerText[0]);
    WindowHandle label = SetupState.ControlSlots[kSlotSpinner];
    if (!label) return;
    SendMessageA(static_cast<HWND>(label), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(SpinnerText));
    RepaintWindow(label);
}

static void Tick() {
    DispatchOneMessage();
    AdvanceSpinnerIfDue();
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

void ReportCopyTotal(uint64_t total) {
    if (ProgressActive <= 0) return;
    BarShiftBits = BarShift(total);
    BarRange = static_cast<int32_t>(total >> BarShiftBits);
    LastCopyReport = Clock();
    WindowHandle& bar = SetupState.ControlSlots[kSlotProgressBar];
    if (!bar) bar = CreateProgressBar(SetupState.MainWindowHandle);
    SetBarRange(bar, BarRange);
}

void ReportCopyBytes(uint64_t copied, bool now) {
    if (ProgressActive <= 0) return;
    if (!now) {
        if (!IntervalPassed(Clock(), LastCopyReport, kCopyReportInterval)) return;
        LastCopyReport = Clock();
        DispatchPendingMessages();
        AdvanceSpinnerIfDue();
    }
    uint64_t position = copied >> BarShiftBits;
    // A file that grew after the total was taken must not push the bar past its end.
    SetBarPosition(SetupState.ControlSlots[kSlotProgressBar],
                   position < static_cast<uint64_t>(BarRange) ? static_cast<int32_t>(position) : BarRange);
}

void ReportProgress(int32_t action, int32_t number, const Text& text) {
    if (action == kProgressBegin) {
        Begin();
        return;
    }
    if (ProgressActive <= 0) return;
    switch (action) {
    case kProgressStepStart: LastTickTime = Clock(); break;
    case kProgressTick: Tick(); break;
    case kProgressStatus:
        LastTickTime = Clock();
        AppendToPage(StatusLineText(number, text));
        break;
    case kProgressPlain: AppendToPage(StatusLineText(0, text)); break;
    case kProgressEnd: End(); break;
    default: break;
    }
}

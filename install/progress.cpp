/*
 * Reports install progress to the one window handed over by ShowProgressIn, through module-wide
 * state that every call shares. ReportProgress with kProgressBegin turns reporting on and finds or
 * makes the spinner label, and until then, or after kProgressEnd, every other report does nothing.
 * Ticks and throttled copy reports pump window messages and turn the spinner on the clock. Status
 * lines go both to the window's page and to the run log. ReportCopyTotal sets up the bar that
 * ReportCopyBytes then moves, and End destroys the bar and only a spinner label made here.
 */
#include "install/progress.h"

#include <windows.h>

#include "install/progress_rules.h"
#include "install/window_calls.h"
#include "platform/platform.h"
#include "support/run_log.h"

// Handed by the program that shows the window: every report reaches it here.
static WindowRecord* Shown = nullptr;
// Writable empty slots, so that Begin and End can store into a slot even when no window is shown.
static WindowHandle NoSlots[kControlSlotCount + 1] = {};
static int32_t ProgressActive = 0;
static char SpinnerText[2] = " ";
static uint32_t LastTickTime = 0;
// SetProgressClock can swap the clock; passing null restores PlatTickCount.
static ProgressClock Clock = PlatTickCount;
// The label in slot 13 was made here (not by the window) and goes at the end.
static bool SpinnerLabelIsOurs = false;
// Copied byte counts are shifted right by this many bits to give bar positions.
static int32_t BarShiftBits = 0;
static int32_t BarRange = 0;
static uint32_t LastCopyReport = 0;

void ShowProgressIn(WindowRecord* window) { Shown = window; }

// The window's control slots, or empty ones without a window.
static WindowHandle* Slots() { return Shown ? Shown->ControlSlots : NoSlots; }
static WindowHandle ShownWindow() { return Shown ? Shown->MainWindowHandle : nullptr; }

void SetProgressClock(ProgressClock clock) { Clock = clock ? clock : PlatTickCount; }

// The whole client area is validated and then invalidated with erase, and UpdateWindow paints it
// at once instead of waiting for the message loop.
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
    if (Shown) Shown->PageBody += line;
    // The line is logged even when no window is shown.
    LogPageLine(line);
    RepaintWindow(ShownWindow());
}

static void AdvanceSpinnerIfDue() {
    if (!IntervalPassed(Clock(), LastTickTime, kSpinnerInterval)) return;
    LastTickTime = Clock();
    SpinnerText[0] = NextSpinnerChar(SpinnerText[0]);
    WindowHandle label = Slots()[kSlotSpinner];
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
    WindowHandle& label = Slots()[kSlotSpinner];
    if (label) return;
    // `label` refers into the slot array, so the new label is stored in the window's slot, or in
    // NoSlots.
    label = Shown ? CreateSpinnerLabel(Shown->MainWindowHandle, Shown->WindowDpi, Shown->ControlFont, SpinnerText) : nullptr;
    SpinnerLabelIsOurs = label != nullptr;
}

static void End() {
    // The bar is always destroyed; the spinner label is destroyed only when Begin made it.
    DestroyWindowIfAny(Slots()[kSlotProgressBar]);
    Slots()[kSlotProgressBar] = nullptr;
    if (SpinnerLabelIsOurs) {
        DestroyWindowIfAny(Slots()[kSlotSpinner]);
        Slots()[kSlotSpinner] = nullptr;
        SpinnerLabelIsOurs = false;
    }
    SpinnerText[0] = ' ';
    RepaintWindow(ShownWindow());
    ProgressActive = 0;
}

void ReportCopyTotal(uint64_t total) {
    if (ProgressActive <= 0) return;
    BarShiftBits = BarShift(total);
    BarRange = static_cast<int32_t>(total >> BarShiftBits);
    // Restarting the timer makes the next throttled ReportCopyBytes wait a full interval.
    LastCopyReport = Clock();
    WindowHandle& bar = Slots()[kSlotProgressBar];
    if (!bar && Shown) bar = CreateProgressBar(Shown->MainWindowHandle, Shown->WindowDpi);
    SetBarRange(bar, BarRange);
}

void ReportCopyBytes(uint64_t copied, bool now) {
    if (ProgressActive <= 0) return;
    // With `now` set, the throttle, the message pumping and the spinner are all skipped, and only
    // the bar moves.
    if (!now) {
        if (!IntervalPassed(Clock(), LastCopyReport, kCopyReportInterval)) return;
        LastCopyReport = Clock();
        DispatchPendingMessages();
        AdvanceSpinnerIfDue();
    }
    // For example, with a shift of 4, 160 copied bytes put the bar at position 10.
    uint64_t position = copied >> BarShiftBits;
    // A file that grew after the total was taken must not push the bar past its end.
    SetBarPosition(Slots()[kSlotProgressBar],
                   position < static_cast<uint64_t>(BarRange) ? static_cast<int32_t>(position) : BarRange);
}

void ReportProgress(int32_t action, int32_t number, const Text& text) {
    // Begin is handled before the active check, since it is what turns reporting on; a repeated
    // Begin keeps any existing label.
    if (action == kProgressBegin) {
        Begin();
        return;
    }
    if (ProgressActive <= 0) return;
    switch (action) {
    // Restarting the spinner timer makes the first tick of a step wait a full interval.
    case kProgressStepStart: LastTickTime = Clock(); break;
    case kProgressTick: Tick(); break;
    case kProgressStatus:
        LastTickTime = Clock();
        AppendToPage(StatusLineText(number, text));
        break;
    // A plain line is built as a status line with number 0.
    case kProgressPlain: AppendToPage(StatusLineText(0, text)); break;
    case kProgressEnd: End(); break;
    default: break;
    }
}

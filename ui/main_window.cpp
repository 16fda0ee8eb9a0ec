#include "ui/main_window.h"

#include <windows.h>

#include "platform/win32/dpi.h"
#include "platform/win32/wide.h"

#include "ui/dialogs.h"
#include "ui/drawing.h"
#include "ui/main_window_rules.h"
#include "ui/window_placement_rules.h"

namespace {

struct PageControlKind {
    int slot;
    const char* className;
    const char* text;
    DWORD style;
    DWORD extendedStyle;
    int id;
};

constexpr DWORD kTextBoxStyle = WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_MULTILINE;
constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;

// In creation order, which the dialog manager takes as the tab order: the
// list (slot 5) comes before the program-folder field (slot 4) on purpose.
constexpr PageControlKind kPageControls[] = {
    {kSlotTextBox, "EDIT", "", kTextBoxStyle, WS_EX_CLIENTEDGE, kSharedBoxId},
    {kSlotDestination, "EDIT", "", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kDestinationFieldId},
    {kSlotBrowse, "BUTTON", "B&rowse...", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, kBrowseButtonId},
    {kSlotFolderList, "LISTBOX", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT,
     WS_EX_CLIENTEDGE, kSharedBoxId},
    // No ES_AUTOHSCROLL: a program folder name cannot grow past the field.
    {kSlotProgramFolder, "EDIT", "", WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE, kProgramFolderFieldId},
    {kSlotGroupBox, "BUTTON", "Create a Program &Group", kCheckBoxStyle, 0, kGroupBoxId},
    {kSlotStartupIcon, "BUTTON", "Icon in Start&up", kCheckBoxStyle, 0, kStartupIconId},
    {kSlotDesktopIcon, "BUTTON", "Icon on &Desktop", kCheckBoxStyle, 0, kDesktopIconId},
    {kSlotStartMenuIcon, "BUTTON", "Icon in &Start Menu", kCheckBoxStyle, 0, kStartMenuIconId},
    {kSlotProgramsMenuIcon, "BUTTON", "Icon in &Programs Menu", kCheckBoxStyle, 0, kProgramsMenuIconId},
    {kSlotSummary, "EDIT", "", kTextBoxStyle, WS_EX_CLIENTEDGE, kSharedBoxId},
};

// The size the non-client metrics had before Windows Vista; accepted everywhere.
constexpr UINT kClassicMetricsSize = 340;

// The window's own record, handed to whoever paints pages into it.
WindowRecord TheWindow;
WindowOrigin MainWindowOrigin = {0, 0};
WNDPROC DestinationFieldDefault = nullptr;
bool ButtonsHaveFont = false;
// The control and font each slot last had: WM_SETFONT makes an edit control
// lay its whole text out again, which took seconds per paint with a long
// welcome text or destination.
WindowHandle FontSentTo[kControlSlotCount + 1] = {};
FontHandle FontSent = nullptr;
bool SeenWindowPosition = false;
WINDOWPOS LastWindowPosition = {};

HWND MainWindow() { return static_cast<HWND>(TheWindow.MainWindowHandle); }

int Scaled(int length) { return Px(length, TheWindow.WindowDpi); }

HWND CreateControl(DWORD extendedStyle, const char* className, const char* text, DWORD style,
                   const ControlPlace& place, int id) {
    return CreateWindowExW(extendedStyle, Wide(className), Wide(text), style, Scaled(place.x), Scaled(place.y),
                           Scaled(place.width), Scaled(place.height), MainWindow(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), DrawingState.ModuleInstance, nullptr);
}

void PlaceControl(WindowHandle control, const ControlPlace& place) {
    if (!control) return;
    SetWindowPos(static_cast<HWND>(control), nullptr, Scaled(place.x), Scaled(place.y), Scaled(place.width),
                 Scaled(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CreateWizardButtons() {
    for (int i = 0; i < kWizardButtonCount; ++i) {
        WizardButton& button = TheWindow.WizardButtons[i];
        button.controlId = kBackButtonId + i;
        button.handle = CreateControl(0, "BUTTON", button.label.c_str(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
                                      WizardButtonPlace(button.left), button.controlId);
    }
}

void CreatePageControls() {
    for (const PageControlKind& kind : kPageControls) {
        ControlPlace place = PageControlPlace(kind.slot, TheWindow.WindowWidth, TheWindow.WindowHeight);
        TheWindow.ControlSlots[kind.slot] =
            CreateControl(kind.extendedStyle, kind.className, kind.text, kind.style, place, kind.id);
    }
}

void SendFont(WindowHandle control) {
    if (control) SendMessageA(static_cast<HWND>(control), WM_SETFONT, reinterpret_cast<WPARAM>(TheWindow.ControlFont), TRUE);
}

void CreateControlFont() {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = kClassicMetricsSize;
    LOGFONTA font = DrawingState.DrawFont;
    font.lfHeight = Scaled(font.lfHeight);
    // The system's message font is at the system's density; the window may
    // be on a screen of another.
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kClassicMetricsSize, &metrics, 0)) {
        font = metrics.lfMessageFont;
        font.lfHeight = MulDiv(font.lfHeight, TheWindow.WindowDpi, WindowDpiOf(nullptr));
    }
    TheWindow.ControlFont = CreateFontIndirectA(&font);
}

// The icon's image for the window's density (32, 48 or 64 pixels): at 96 dpi
// the 32-pixel one also on a system of another density, where LoadIcon
// would pick that density's size.
void LoadMainIcon() {
    TheWindow.MainIcon =
        LoadImageW(DrawingState.ModuleInstance, L"MAIN", IMAGE_ICON, Scaled(32), Scaled(32), LR_SHARED);
}

// Every control to its place at the window's density, the fonts made again
// for it (the paint sends them).
void LayOutForDpi(HWND window, int dpi) {
    TheWindow.WindowDpi = dpi;
    for (WizardButton& button : TheWindow.WizardButtons) PlaceControl(button.handle, WizardButtonPlace(button.left));
    for (const PageControlKind& kind : kPageControls)
        PlaceControl(TheWindow.ControlSlots[kind.slot],
                     PageControlPlace(kind.slot, TheWindow.WindowWidth, TheWindow.WindowHeight));
    // The controls take the new font before the old one is deleted.
    FontHandle old = TheWindow.ControlFont;
    CreateControlFont();
    for (WizardButton& button : TheWindow.WizardButtons) SendFont(button.handle);
    for (int slot = 1; slot <= kControlSlotCount; ++slot) {
        SendFont(TheWindow.ControlSlots[slot]);
        FontSentTo[slot] = TheWindow.ControlSlots[slot];
    }
    FontSent = TheWindow.ControlFont;
    if (old) DeleteObject(old);
    LoadMainIcon();
    InvalidateRect(window, nullptr, TRUE);
}

// Moved to a screen of another density: the system proposes the new outer
// rectangle, and everything inside is laid out again from the 96-dpi places.
void ChangeDpi(HWND window, WPARAM wParam, LPARAM lParam) {
    const RECT& r = *reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutForDpi(window, LOWORD(wParam));
}

void PaintMainWindow(HWND window) {
    if (!ButtonsHaveFont) {
        for (WizardButton& button : TheWindow.WizardButtons) SendFont(button.handle);
        ButtonsHaveFont = true;
    }
    bool newFont = FontSent != TheWindow.ControlFont;
    FontSent = TheWindow.ControlFont;
    for (int slot = 1; slot <= kControlSlotCount; ++slot) {
        WindowHandle control = TheWindow.ControlSlots[slot];
        if (!newFont && FontSentTo[slot] == control) continue;
        SendFont(control);
        FontSentTo[slot] = control;
    }
    if (!GetUpdateRect(window, nullptr, FALSE)) return;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    BeginDraw(window, TheWindow.ClientBox, paint.rcPaint, TheWindow.WindowDpi);
    if (TheWindow.PaintHook) TheWindow.PaintHook();
    EndDraw(window);
    EndPaint(window, &paint);
}

void MeasureClientBox(HWND window, const WINDOWPOS& position) {
    HDC dc = GetDC(window);
    RECT box = {};
    GetClipBox(dc, &box);
    ReleaseDC(window, dc);
    TheWindow.ClientBox = ClientRect{box.left, box.top, box.right, box.bottom};
    bool grew = position.cx > LastWindowPosition.cx || position.cy > LastWindowPosition.cy;
    if (SeenWindowPosition && grew) InvalidateRect(window, nullptr, FALSE);
    SeenWindowPosition = true;
    LastWindowPosition = position;
}

LRESULT RunCommandHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!TheWindow.CommandHook) return DefWindowProcW(window, message, wParam, lParam);
    return TheWindow.CommandHook(window, message, wParam, lParam);
}

// A multi-line edit answers Escape with a close message to its parent rather
// than leaving the key to the dialog manager; so every close message, not only
// the dialog manager's Escape, is the wizard's cancel command.
void AskToClose(HWND window) {
    if (TheWindow.CommandHook)
        RunCommandHook(window, WM_COMMAND, IDCANCEL, 0);
    else
        EndMainWindow();
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: CreateControlFont(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: PaintMainWindow(window); return 0;
    case WM_CLOSE: AskToClose(window); return 0;
    // Refused: a log-off in the middle of copying would leave half an install.
    case WM_QUERYENDSESSION: return 0;
    case WM_WINDOWPOSCHANGED: MeasureClientBox(window, *reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_COMMAND: return RunCommandHook(window, message, wParam, lParam);
    case WM_DPICHANGED: ChangeDpi(window, wParam, lParam); return 0;
    }
    return DefDlgProcW(window, message, wParam, lParam);
}

// The field takes every key so that Tab and Enter, which a single-line edit
// would leave to the dialog manager, can be turned into the wizard's moves
// without the field ever seeing them as characters.
LRESULT CALLBACK DestinationFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            PostMessageW(MainWindow(), WM_NEXTDLGCTL, 0, 0);
            return 0;
        }
        if (wParam == VK_RETURN) {
            PostMessageA(static_cast<HWND>(TheWindow.WizardButtons[1].handle), BM_CLICK, 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\t') return 0;
        break;
    }
    return CallWindowProcW(DestinationFieldDefault, field, message, wParam, lParam);
}

void RegisterMainClass() {
    WNDCLASSW windowClass = {};
    Wide className(TheWindow.WindowClassName.c_str());
    windowClass.style = CS_NOCLOSE | CS_PARENTDC;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = DrawingState.ModuleInstance;
    windowClass.hIcon = static_cast<HICON>(TheWindow.MainIcon);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassW(&windowClass)) FailAndHalt("RegisterClass-" + TheWindow.WindowClassName);
}

}  // namespace

void UseWizardLayout() {
    TheWindow.WindowWidth = 540;
    TheWindow.WindowHeight = 300;
    int32_t left = TheWindow.WindowWidth - 220;
    for (WizardButton& button : TheWindow.WizardButtons) {
        button.left = left;
        left += 70;
    }
}

void EndMainWindow() {
    DeleteObject(TheWindow.ControlFont);
    TheWindow.ControlFont = nullptr;
    DestroyWindow(MainWindow());
}

void CentreOnDesktop() {
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    MainWindowOrigin = CentredWindowOrigin(ClientRect{desktop.left, desktop.top, desktop.right, desktop.bottom},
                                           Scaled(TheWindow.WindowWidth), Scaled(TheWindow.WindowHeight));
}

void CreateMainWindow() {
    TheWindow.WindowDpi = WindowDpiOf(nullptr);
    LoadMainIcon();
    RegisterMainClass();
    CentreOnDesktop();
    TheWindow.MainWindowHandle = CreateWindowExW(
        0, Wide(TheWindow.WindowClassName.c_str()), Wide(TheWindow.WindowCaption.c_str()), WS_POPUP | WS_CAPTION | WS_SYSMENU,
        MainWindowOrigin.x, MainWindowOrigin.y, Scaled(TheWindow.WindowWidth), Scaled(TheWindow.WindowHeight),
        nullptr, nullptr, DrawingState.ModuleInstance, nullptr);
    // Per-monitor awareness: the screen the window opened on may have
    // another density than the system's.
    int dpi = WindowDpiOf(MainWindow());
    bool otherDpi = dpi != TheWindow.WindowDpi;
    if (otherDpi) {
        TheWindow.WindowDpi = dpi;
        SetWindowPos(MainWindow(), nullptr, 0, 0, Scaled(TheWindow.WindowWidth), Scaled(TheWindow.WindowHeight),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CreateWizardButtons();
    CreatePageControls();
    if (otherDpi) LayOutForDpi(MainWindow(), dpi);
    HWND field = static_cast<HWND>(TheWindow.ControlSlots[kSlotDestination]);
    if (field)
        DestinationFieldDefault = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DestinationFieldProc)));
    ShowWindow(MainWindow(), SW_SHOW);
}

namespace {

// Brings the main window of a running copy to the front; false when none runs.
bool ActivateRunningCopy() {
    HWND running = FindWindowW(Wide(TheWindow.WindowClassName.c_str()), nullptr);
    if (!running) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

void LoadCursors() {
    TheWindow.ArrowCursor = LoadCursorA(nullptr, IDC_ARROW);
    TheWindow.WaitCursor = LoadCursorA(nullptr, IDC_WAIT);
    SetCursor(static_cast<HCURSOR>(TheWindow.ArrowCursor));
}

}  // namespace

void RunMessageLoop() {
    if (ActivateRunningCopy()) return;
    CreateMainWindow();
    LoadCursors();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(MainWindow(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool IsChecked(int slot) {
    if (slot < 1 || slot > kControlSlotCount) return false;
    HWND control = static_cast<HWND>(TheWindow.ControlSlots[slot]);
    return control && SendMessageA(control, BM_GETCHECK, 0, 0) != 0;
}

WindowRecord& MainWindowState() { return TheWindow; }

Text GetControlText(WindowHandle control) {
    // 300 characters, as many as the fields ever held; UTF-8 takes up to three bytes each.
    char buffer[3 * 300 + 1];
    buffer[0] = '\0';
    if (control) WindowTextUtf8(static_cast<HWND>(control), buffer, sizeof buffer, 300);
    return Text(buffer);
}

void PaintPageFrame() {
    const int32_t w = TheWindow.WindowWidth;
    const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    SetDrawColor(grey);
    DrawLine(14, 22, w - 64, 22);
    SetDrawColor(white);
    DrawLine(14, 23, w - 64, 23);
    SetDrawColor(grey);
    DrawLine(14, 235, w - 20, 235);
    SetDrawColor(white);
    DrawLine(14, 236, w - 20, 236);

    SetDrawColor(black);
    SetTextAlignment(TA_CENTER | TA_TOP);
    DrawingState.DrawFont.lfWeight = FW_BOLD;
    DrawTextAt(234, 4, TheWindow.PageTitle);
    SetTextAlignment(TA_LEFT | TA_TOP);
    DrawingState.DrawFont.lfWeight = FW_NORMAL;
    DrawTextBox(TheWindow.PageBody, 50, 26, w - 50, 200);
    SetDrawColor(black);
    SetTextAlignment(TA_LEFT | TA_TOP);
    DrawingState.DrawFont.lfWeight = FW_BOLD;
    DrawTextAt(24, 248, TheWindow.FooterText);
    DrawPageIcon(w - 50, 6, static_cast<HICON>(TheWindow.MainIcon));
}

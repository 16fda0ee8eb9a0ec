#include "ui/drawing.h"

#include "platform/win32/dpi.h"
#include "platform/win32/wide.h"
#include "support/strings.h"
#include "ui/drawing_rules.h"

DrawingStateRecord DrawingState;

static int Scaled(int length) { return Px(length, DrawingState.Dpi); }

// The layout's face at 96 dpi, the bitmap "MS Sans Serif" of 11 pixels: 13
// pixels from line to line, and this alphabet 135 pixels wide.
constexpr int kLayoutLinePitch = 13;
constexpr int kLayoutAlphabetWidth = 135;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz";

void InitDrawFont(LOGFONTA& font) {
    font = LOGFONTA{};
    font.lfHeight = -11;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_LH_ANGLES | CLIP_TT_ALWAYS;
    font.lfQuality = DEFAULT_QUALITY;
    CopyCStrLimited(font.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
}

void InitDrawing() {
    DrawingState.ModuleInstance = GetModuleHandleA(nullptr);
    InitDrawFont(DrawingState.DrawFont);
    DrawingState.LineColor = RGB(255, 255, 255);
    DrawingState.PenWidth = 1;
    DrawingState.PenStyle = PS_SOLID;
}

void BeginDraw(HWND window, const ClientRect& area, const RECT& update, int32_t dpi) {
    DrawingState.Dpi = dpi;
    // Painting runs above the copying work so that the page never lags behind.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    // A context of its own for the whole client area, so that drawing is not
    // limited to what the paint call's context covers.
    DrawingState.Context = GetDC(window);
    SelectClipRgn(DrawingState.Context, nullptr);
    SetClipRect(IntersectClip(ClientRect{update.left, update.top, update.right, update.bottom}, area));
}

void EndDraw(HWND window) {
    SelectClipRgn(DrawingState.Context, nullptr);
    ReleaseDrawingObjects();
    ReleaseDC(window, DrawingState.Context);
    DrawingState.Context = nullptr;
    // Back to normal even when start-up had set more: only paints run critical.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

void SetDrawColor(COLORREF color) {
    DrawingState.LineColor = color;
    DrawingState.TextColor = color;
}

void SetTextAlignment(uint32_t flags) { SetTextAlign(DrawingState.Context, flags); }

void SetClipRect(const ClientRect& rect) {
    if (DrawingState.OwnRegion) DeleteObject(DrawingState.OwnRegion);
    RECT box = {rect.left, rect.top, rect.right, rect.bottom};
    DrawingState.OwnRegion = CreateRectRgnIndirect(&box);
    SelectClipRgn(DrawingState.Context, DrawingState.OwnRegion);
}

void SelectDrawPen(uint32_t style, int32_t width, COLORREF color) {
    DrawingStateRecord& s = DrawingState;
    bool cached = s.OwnPen && s.OwnPenColor == color && s.OwnPenStyle == style && s.OwnPenWidth == width;
    if (!cached) {
        if (s.ReplacedPen && s.ReplacedPen != s.OwnPen) {
            SelectObject(s.Context, s.ReplacedPen);
            s.ReplacedPen = nullptr;
        }
        if (s.OwnPen) DeleteObject(s.OwnPen);
        s.OwnPen = CreatePen(static_cast<int>(style), width, color);
        s.OwnPenColor = color;
        s.OwnPenStyle = style;
        s.OwnPenWidth = width;
    }
    HGDIOBJ previous = SelectObject(s.Context, s.OwnPen);
    // Selecting the pen that is already in keeps the context's own pen on record.
    if (previous != s.OwnPen) s.ReplacedPen = static_cast<HPEN>(previous);
}

void RestoreDrawPen() {
    if (!DrawingState.ReplacedPen) return;
    SelectObject(DrawingState.Context, DrawingState.ReplacedPen);
    DrawingState.ReplacedPen = nullptr;
}

void SelectDrawFont(const LOGFONTA& font) {
    DrawingStateRecord& s = DrawingState;
    if (s.ReplacedFont && s.ReplacedFont != s.OwnFont) {
        SelectObject(s.Context, s.ReplacedFont);
        s.ReplacedFont = nullptr;
    }
    if (s.OwnFont) DeleteObject(s.OwnFont);
    LOGFONTA scaled = font;
    // Only when the window and the system are both at 96 dpi are the bitmap
    // face's sizes the layout's own: a system of another density gives it
    // that density's.
    bool fit = DrawingState.Dpi != 96 || WindowDpiOf(nullptr) != 96;
    // The bitmap face has no sizes between its steps; its outline twin has
    // the same shapes at any size and is asked for the layout's line pitch,
    // scaled as the controls are, so that every line of a page's text stays
    // beside the control it labels.
    if (fit) {
        CopyCStrLimited(scaled.lfFaceName, "Microsoft Sans Serif", LF_FACESIZE - 1);
        scaled.lfHeight = Scaled(kLayoutLinePitch);
    }
    s.OwnFont = CreateFontIndirectA(&scaled);
    s.ReplacedFont = static_cast<HFONT>(SelectObject(s.Context, s.OwnFont));
    if (!fit) return;
    // Where the twin is missing (Wine has none) a wider face stands in, and
    // the texts would wrap to more lines than the layout has room for and
    // run under the controls: narrowed to the layout's widths instead.
    SIZE size;
    int target = Scaled(kLayoutAlphabetWidth);
    GetTextExtentPoint32A(s.Context, kAlphabet, sizeof kAlphabet - 1, &size);
    if (size.cx <= target) return;
    TEXTMETRICA metrics;
    GetTextMetricsA(s.Context, &metrics);
    scaled.lfWidth = metrics.tmAveCharWidth * target / size.cx;
    HFONT narrowed = CreateFontIndirectA(&scaled);
    SelectObject(s.Context, narrowed);
    DeleteObject(s.OwnFont);
    s.OwnFont = narrowed;
}

void RestoreDrawFont() {
    if (!DrawingState.ReplacedFont) return;
    SelectObject(DrawingState.Context, DrawingState.ReplacedFont);
    DrawingState.ReplacedFont = nullptr;
}

void ReleaseDrawingObjects() {
    DrawingStateRecord& s = DrawingState;
    if (s.ReplacedPen) SelectObject(s.Context, s.ReplacedPen);
    if (s.OwnPen) DeleteObject(s.OwnPen);
    s.ReplacedPen = nullptr;
    s.OwnPen = nullptr;
    if (s.ReplacedFont) SelectObject(s.Context, s.ReplacedFont);
    if (s.OwnFont) DeleteObject(s.OwnFont);
    s.ReplacedFont = nullptr;
    s.OwnFont = nullptr;
    if (s.OwnRegion) DeleteObject(s.OwnRegion);
    s.OwnRegion = nullptr;
}

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    HDC dc = DrawingState.Context;
    SelectDrawPen(DrawingState.PenStyle, Scaled(DrawingState.PenWidth), DrawingState.LineColor);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, Scaled(x1), Scaled(y1), nullptr);
    LineTo(dc, ExtendLineEnd(Scaled(x1), Scaled(x2)), ExtendLineEnd(Scaled(y1), Scaled(y2)));
    SetBkMode(dc, previousMode);
    RestoreDrawPen();
}

void DrawTextAt(int32_t x, int32_t y, const Text& text) {
    HDC dc = DrawingState.Context;
    SetTextColor(dc, DrawingState.TextColor);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    SelectDrawFont(DrawingState.DrawFont);
    Wide wide(text.c_str());
    TextOutW(dc, Scaled(x), Scaled(y), wide, static_cast<int>(wcslen(wide)));
    RestoreDrawFont();
    SetBkMode(dc, previousMode);
}

int32_t DrawTextBox(const Text& text, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    HDC dc = DrawingState.Context;
    SetTextColor(dc, DrawingState.TextColor);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    SelectDrawFont(DrawingState.DrawFont);
    // DrawTextExW takes a writable pointer but only writes with DT_MODIFYSTRING.
    Wide wide(text.c_str());
    int length = static_cast<int>(wcslen(wide));
    RECT box = {Scaled(left), Scaled(top), Scaled(right), Scaled(bottom)};
    int32_t height = DrawTextExW(dc, wide.get(), length, &box, DT_CALCRECT | DT_WORDBREAK, nullptr);
    DrawTextExW(dc, wide.get(), length, &box, DT_WORDBREAK, nullptr);
    RestoreDrawFont();
    SetBkMode(dc, previousMode);
    return height;
}

void DrawPageIcon(int32_t x, int32_t y, HICON icon) {
    DrawIconEx(DrawingState.Context, Scaled(x), Scaled(y), icon, Scaled(32), Scaled(32), 0, nullptr, DI_NORMAL);
}

// The drawing kit: the thin layer over GDI through which the wizard pages are
// painted. Its calls take places of the 96-dpi layout and draw them at the
// main window's density (the one BeginDraw is given). One module-wide state; every GDI object it makes belongs to one
// paint and is gone after EndDraw.
#pragma once

#include <windows.h>

#include <cstdint>

#include "support/text.h"
#include "state/window_record.h"

struct DrawingStateRecord {
    HDC Context = nullptr;
    // The density of the window being painted; the kit's places are at 96.
    int32_t Dpi = 96;
    COLORREF LineColor = 0;
    COLORREF TextColor = 0;
    int32_t PenWidth = 0;
    uint32_t PenStyle = 0;
    // Every text operation makes its font from this, so callers may change a
    // field (the page painter changes the weight) between operations.
    LOGFONTA DrawFont = {};

    HPEN OwnPen = nullptr;
    COLORREF OwnPenColor = 0;
    uint32_t OwnPenStyle = 0;
    int32_t OwnPenWidth = 0;
    HPEN ReplacedPen = nullptr;

    HFONT OwnFont = nullptr;
    HFONT ReplacedFont = nullptr;
    HRGN OwnRegion = nullptr;
    int SavedBackgroundMode = 0;
    HINSTANCE ModuleInstance = nullptr;
};

extern DrawingStateRecord DrawingState;

void InitDrawing();
void InitDrawFont(LOGFONTA& font);

// Drawing calls are valid only between these two.
void BeginDraw(HWND window, const ClientRect& area, const RECT& update, int32_t dpi);
void EndDraw(HWND window);

void SetDrawColor(COLORREF color);
void SetTextAlignment(uint32_t flags);
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DrawTextAt(int32_t x, int32_t y, const Text& text);
// The icon at 32 x 32 of the layout, scaled.
void DrawPageIcon(int32_t x, int32_t y, HICON icon);
// Word-wrapped text; returns its height. Text taller than the box runs on
// below it, cut only by the clip.
int32_t DrawTextBox(const Text& text, int32_t left, int32_t top, int32_t right, int32_t bottom);
void SetClipRect(const ClientRect& rect);

void SelectDrawPen(uint32_t style, int32_t width, COLORREF color);
void RestoreDrawPen();
void SelectDrawFont(const LOGFONTA& font);
void RestoreDrawFont();
void ReleaseDrawingObjects();

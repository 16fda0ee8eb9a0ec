// The arithmetic of the drawing kit, kept free of Windows so that it is
// unit-tested natively.
#pragma once

#include <cstdint>

#include "state/window_record.h"

// GDI's LineTo leaves out its end point; moving the end one pixel further
// away from the start, axis by axis, makes a line cover both given points.
constexpr int32_t ExtendLineEnd(int32_t start, int32_t end) {
    return end > start ? end + 1 : end < start ? end - 1 : end;
}

// The part of the update rectangle inside the drawing area. An empty or
// inverted result is kept as it is: it clips everything away.
constexpr ClientRect IntersectClip(const ClientRect& update, const ClientRect& area) {
    return ClientRect{
        update.left > area.left ? update.left : area.left,
        update.top > area.top ? update.top : area.top,
        update.right < area.right ? update.right : area.right,
        update.bottom < area.bottom ? update.bottom : area.bottom,
    };
}

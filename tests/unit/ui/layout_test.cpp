// Where the window, its controls and the dialogs go, and the drawing kit's
// arithmetic: pure functions, checked against the layout of a 540 x 300 window.
#include <gtest/gtest.h>

#include "ui/drawing_rules.h"
#include "ui/main_window_rules.h"
#include "ui/window_placement_rules.h"

namespace {

// One control's slot and the place expected for it in the default 540 x 300 window.
struct PlaceCase {
    const char* name;
    int slot;
    ControlPlace expected;
};

TEST(MainWindowLayout, PageControlsOfTheDefaultWindow) {
    // Slots 12 and 13 hold no page control, so their place is all zeros.
    const PlaceCase cases[] = {
        {"text box", kSlotTextBox, {16, 54, 502, 173}},
        {"destination field", kSlotDestination, {98, 168, 320, 20}},
        {"browse button", kSlotBrowse, {460, 166, 60, 24}},
        {"program folder field", kSlotProgramFolder, {132, 90, 180, 20}},
        {"folder list", kSlotFolderList, {132, 116, 180, 124}},
        {"group box", kSlotGroupBox, {320, 93, 160, 16}},
        {"startup icon", kSlotStartupIcon, {320, 150, 160, 16}},
        {"desktop icon", kSlotDesktopIcon, {320, 170, 160, 16}},
        {"start menu icon", kSlotStartMenuIcon, {320, 190, 160, 16}},
        {"programs menu icon", kSlotProgramsMenuIcon, {320, 210, 160, 16}},
        {"summary box", kSlotSummary, {132, 103, 300, 124}},
        {"empty slot 12", 12, {0, 0, 0, 0}},
        {"empty slot 13", 13, {0, 0, 0, 0}},
    };
    for (const PlaceCase& c : cases) {
        ControlPlace p = PageControlPlace(c.slot, 540, 300);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.width, c.expected.width) << c.name;
        EXPECT_EQ(p.height, c.expected.height) << c.name;
    }
}

TEST(MainWindowLayout, SizeDependentControlsFollowTheWindow) {
    // A window 100 wider and 100 higher grows the text box by the same amounts: 502 + 100 = 602
    // and 173 + 100 = 273. The browse button moves from 460 to 560.
    ControlPlace text = PageControlPlace(kSlotTextBox, 640, 400);
    EXPECT_EQ(text.width, 602);
    EXPECT_EQ(text.height, 273);
    EXPECT_EQ(PageControlPlace(kSlotBrowse, 640, 400).x, 560);
    // The text box must end above the lower rule at y 235.
    ControlPlace def = PageControlPlace(kSlotTextBox, 540, 300);
    // 54 + 173 = 227, eight pixels above the rule.
    EXPECT_EQ(def.y + def.height, 227);
}

// An outer rectangle to centre on, the window or dialog to centre, and the origin expected.
struct OriginCase {
    const char* name;
    ClientRect outer;
    ClientRect inner;
    WindowOrigin expected;
};

TEST(WindowPlacement, MainWindowCentredOnTheDesktop) {
    // For the main window, the inner right and bottom are its width and height. The origin is the
    // outer corner plus half the spare room, truncated: (1024 - 540) / 2 = 242 and (768 - 300) / 2
    // = 234. From a corner at -100, 50 it is 142, 284.
    const OriginCase cases[] = {
        {"1024 x 768", {0, 0, 1024, 768}, {0, 0, 540, 300}, {242, 234}},
        {"odd remainder truncates", {0, 0, 1025, 769}, {0, 0, 540, 300}, {242, 234}},
        {"desktop not at the origin", {-100, 50, 924, 818}, {0, 0, 540, 300}, {142, 284}},
        // Truncation toward zero: -101 / 2 is -50, not -51.
        {"screen smaller than the window", {0, 0, 439, 200}, {0, 0, 540, 300}, {-50, -50}},
    };
    for (const OriginCase& c : cases) {
        WindowOrigin o = CentredWindowOrigin(c.outer, c.inner.right, c.inner.bottom);
        EXPECT_EQ(o.x, c.expected.x) << c.name;
        EXPECT_EQ(o.y, c.expected.y) << c.name;
    }
}

TEST(WindowPlacement, DialogCentredOnItsReferenceAndClampedAtZero) {
    // The dialog's width and height come from its own rectangle, 330 x 100 in most cases: (1024 -
    // 330) / 2 = 347, and on the owner 242 + (540 - 330) / 2 = 347. Negative results are raised to
    // 0, as with -65 and -25 at the corner, but nothing limits the far side: 900 + (200 - 330) / 2
    // = 835.
    const OriginCase cases[] = {
        {"on the desktop", {0, 0, 1024, 768}, {10, 10, 340, 110}, {347, 334}},
        {"on an owner", {242, 234, 782, 534}, {0, 0, 330, 100}, {347, 334}},
        {"halves truncate separately", {0, 0, 101, 101}, {0, 0, 51, 51}, {25, 25}},
        {"larger than an owner at the corner", {0, 0, 200, 50}, {0, 0, 330, 100}, {0, 0}},
        {"owner off the left and top", {-400, -300, -100, -100}, {0, 0, 330, 100}, {0, 0}},
        {"no bound on the right or bottom", {900, 700, 1100, 800}, {0, 0, 330, 100}, {835, 700}},
    };
    for (const OriginCase& c : cases) {
        WindowOrigin o = CentredDialogOrigin(c.outer, c.inner);
        EXPECT_EQ(o.x, c.expected.x) << c.name;
        EXPECT_EQ(o.y, c.expected.y) << c.name;
    }
}

TEST(DrawingGeometry, LineEndMovesOnePixelAwayFromTheStart) {
    struct {
        int32_t start, end, expected;
    } cases[] = {{14, 100, 101}, {100, 14, 13}, {22, 22, 22}, {-5, -1, 0}, {0, -3, -4}};
    for (const auto& c : cases) EXPECT_EQ(ExtendLineEnd(c.start, c.end), c.expected) << c.start << " -> " << c.end;
}

TEST(DrawingGeometry, ClipIsTheIntersectionAndMayBeEmpty) {
    // The update rectangle is cut to this client area, each edge taking the inner of the two
    // values.
    const ClientRect area = {0, 0, 534, 271};
    struct {
        const char* name;
        ClientRect update, expected;
    } cases[] = {
        {"inside", {10, 20, 100, 200}, {10, 20, 100, 200}},
        {"overlapping the right and bottom", {500, 250, 600, 300}, {500, 250, 534, 271}},
        {"covering all", {-10, -10, 1000, 1000}, {0, 0, 534, 271}},
        // Inverted results are kept: a region made from them clips everything.
        {"wholly outside", {600, 300, 700, 400}, {600, 300, 534, 271}},
    };
    for (const auto& c : cases) {
        ClientRect r = IntersectClip(c.update, area);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

}  // namespace

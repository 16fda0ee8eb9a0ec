// The drawing kit on a real window: which pixels a line covers, how pens and
// fonts are made and released, clipping, text boxes and thread priority.
#include <gtest/gtest.h>

#include "test_window.h"
#include "ui/drawing.h"

namespace {

// Colours compared with the pixels read back from the window.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// An inclusive x range of inked pixels.
struct Span {
    int first, last;
};

// Each test gets a fresh white window of 320 by 200 at (40, 40), with a client area to match.
// Begin and End wrap BeginDraw and EndDraw at 96 DPI, and pixels are read back only after End.
class DrawingKit : public ::testing::Test {
protected:
    void SetUp() override {
        InitDrawing();
        window_ = CreateWhiteWindow(40, 40, 320, 200);
        area_ = ClientRect{0, 0, 320, 200};
    }
    void TearDown() override { DestroyWindow(window_); }
    // The default update rectangle is the whole client area.
    void Begin() { Begin(RECT{0, 0, 320, 200}); }
    void Begin(const RECT& update) { BeginDraw(window_, area_, update, 96); }
    void End() { EndDraw(window_); }
    // The x range of non-white pixels on a row, or {-1, -1}.
    Span InkedSpan(int y, int from, int to) {
        int first = -1, last = -1;
        for (int x = from; x <= to; ++x)
            if (PixelAt(window_, x, y) != kWhite) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    // Counts the rows in the box that hold at least one non-white pixel.
    int InkedRows(int left, int top, int right, int bottom) {
        int rows = 0;
        for (int y = top; y <= bottom; ++y)
            if (InkedSpan(y, left, right).first >= 0) ++rows;
        return rows;
    }

    HWND window_ = nullptr;
    ClientRect area_ = {};
};

TEST_F(DrawingKit, LinesCoverBothEndPointsInEitherDirection) {
    struct {
        const char* name;
        int x1, y1, x2, y2, row, first, last;
    } cases[] = {
        {"left to right", 14, 22, 100, 22, 22, 14, 100},
        {"right to left", 100, 40, 14, 40, 40, 14, 100},
        {"a single point draws nothing", 50, 60, 50, 60, 60, -1, -1},
    };
    Begin();
    SetDrawColor(kGrey);
    // Both end points are drawn, which GDI's LineTo alone does not do for the last one. A reversed
    // line covers the same span, and a zero-length line draws nothing.
    for (const auto& c : cases) DrawLine(c.x1, c.y1, c.x2, c.y2);
    End();
    for (const auto& c : cases) {
        Span span = InkedSpan(c.row, 0, 200);
        EXPECT_EQ(span.first, c.first) << c.name;
        EXPECT_EQ(span.last, c.last) << c.name;
    }
    // A middle pixel shows the line has exactly the grey asked for, not a blend.
    EXPECT_EQ(PixelAt(window_, 50, 22), kGrey);
}

TEST_F(DrawingKit, OneColourSharesAPenAndEachChangeReplacesIt) {
    Begin();
    SetDrawColor(kGrey);
    DrawLine(0, 1, 10, 1);
    HPEN first = DrawingState.OwnPen;
    DrawLine(0, 2, 10, 2);
    EXPECT_EQ(DrawingState.OwnPen, first) << "a second line of one colour reuses the pen";

    HPEN previous = first;
    for (int i = 0; i < 4; ++i) {
        SetDrawColor(i % 2 ? kGrey : kWhite);
        DrawLine(0, 3 + i, 10, 3 + i);
        EXPECT_NE(DrawingState.OwnPen, nullptr);
        // GetObjectType returns 0 for a deleted handle. The colour alternates between white and
        // grey, so every step replaces the pen and deletes the earlier one.
        EXPECT_EQ(GetObjectType(previous), 0u) << "the replaced pen is deleted, step " << i;
        previous = DrawingState.OwnPen;
    }
    EXPECT_EQ(GetObjectType(previous), static_cast<DWORD>(OBJ_PEN));
    End();
    EXPECT_EQ(GetObjectType(previous), 0u) << "EndDraw deletes the last pen";
}

TEST_F(DrawingKit, EndDrawLeavesNoObjectOfTheKitBehind) {
    Begin();
    SetDrawColor(kBlack);
    DrawLine(0, 0, 5, 5);
    DrawTextAt(10, 10, "x");
    // The pen, font and region that this paint made.
    HGDIOBJ made[] = {DrawingState.OwnPen, DrawingState.OwnFont, DrawingState.OwnRegion};
    for (HGDIOBJ object : made) ASSERT_NE(GetObjectType(object), 0u);
    End();
    for (HGDIOBJ object : made) EXPECT_EQ(GetObjectType(object), 0u);
    // EndDraw clears the context and every owned handle but keeps LineColor.
    EXPECT_EQ(DrawingState.Context, nullptr);
    EXPECT_EQ(DrawingState.OwnPen, nullptr);
    EXPECT_EQ(DrawingState.OwnFont, nullptr);
    EXPECT_EQ(DrawingState.OwnRegion, nullptr);
    EXPECT_EQ(DrawingState.LineColor, kBlack) << "colours outlive the paint";
}

TEST_F(DrawingKit, UpdateOutsideTheAreaDrawsNothingAndStillReleases) {
    // The update rectangle lies wholly outside the 320 by 200 client area.
    Begin(RECT{400, 300, 500, 400});
    SetDrawColor(kBlack);
    DrawLine(0, 50, 300, 50);
    HPEN pen = DrawingState.OwnPen;
    HRGN region = DrawingState.OwnRegion;
    End();
    EXPECT_EQ(InkedSpan(50, 0, 319).first, -1);
    // The pen and region are released even though nothing was drawn.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(region), 0u);
}

TEST_F(DrawingKit, DrawingIsClippedToTheUpdateRectangle) {
    Begin(RECT{100, 0, 150, 200});
    SetDrawColor(kBlack);
    DrawLine(0, 70, 300, 70);
    End();
    Span span = InkedSpan(70, 0, 319);
    EXPECT_EQ(span.first, 100);
    // The clip's right edge is exclusive, so an update from 100 to 150 inks pixels 100 to 149.
    EXPECT_EQ(span.last, 149);
}

TEST_F(DrawingKit, TextBoxRunsOnBelowItsBottomAndReturnsTheFullHeight) {
    Begin();
    SetDrawColor(kBlack);
    SIZE word = {};
    // The word is measured with the kit's own font; the Select and Restore pair leaves the
    // context's font as it was.
    SelectDrawFont(DrawingState.DrawFont);
    GetTextExtentPoint32A(DrawingState.Context, "Wwww", 4, &word);
    RestoreDrawFont();
    int lineHeight = word.cy;
    // Room for one word per line, height for two lines, four words.
    int height = DrawTextBox("Wwww Wwww Wwww Wwww", 20, 20, 20 + word.cx + 4, 20 + 2 * lineHeight);
    End();
    // DrawTextBox returns the height of all lines, not the height of the box.
    EXPECT_EQ(height, 4 * lineHeight);
    EXPECT_GT(InkedRows(20, 20 + 3 * lineHeight, 20 + word.cx + 4, 20 + 4 * lineHeight), 0)
        << "the fourth line is drawn below the given bottom";
}

TEST_F(DrawingKit, EmptyTextBoxDrawsNothing) {
    Begin();
    SetDrawColor(kBlack);
    // Empty text leaves the whole box white.
    DrawTextBox("", 20, 20, 200, 100);
    End();
    EXPECT_EQ(InkedRows(20, 20, 200, 100), 0);
}

TEST_F(DrawingKit, EveryTextOperationMakesItsFontFromDrawFont) {
    Begin();
    // DrawFont is the LOGFONT from which each text call makes its font, so a change between calls
    // shows up in the next font made.
    DrawingState.DrawFont.lfWeight = FW_BOLD;
    DrawTextAt(10, 10, "Bold");
    LOGFONTA made = {};
    GetObjectA(DrawingState.OwnFont, sizeof made, &made);
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_STREQ(made.lfFaceName, "MS Sans Serif");
    // A negative lfHeight gives the character height in pixels, here 11 at 96 DPI.
    EXPECT_EQ(made.lfHeight, -11);
    DrawingState.DrawFont.lfWeight = FW_NORMAL;
    DrawTextBox("Normal", 10, 30, 200, 60);
    GetObjectA(DrawingState.OwnFont, sizeof made, &made);
    EXPECT_EQ(made.lfWeight, FW_NORMAL);
    End();
}

TEST_F(DrawingKit, CentredTextSitsOnItsReferencePoint) {
    Begin();
    SetDrawColor(kBlack);
    // With TA_CENTER the x coordinate is the horizontal centre of the text, and with TA_TOP the y
    // coordinate is its top.
    SetTextAlignment(TA_CENTER | TA_TOP);
    DrawingState.DrawFont.lfWeight = FW_BOLD;
    DrawTextAt(160, 4, "Select Destination Directory");
    End();
    int top = -1;
    Span widest = {-1, -1};
    // Finds the first inked row and the widest horizontal extent over all rows.
    for (int y = 0; y < 30; ++y) {
        Span span = InkedSpan(y, 0, 319);
        if (span.first < 0) continue;
        if (top < 0) top = y;
        if (widest.first < 0 || span.first < widest.first) widest.first = span.first;
        if (span.last > widest.last) widest.last = span.last;
    }
    ASSERT_GE(top, 4) << "nothing above the reference point";
    EXPECT_LE(top, 8);
    // The text's horizontal midpoint must lie within 2 pixels of the reference x of 160.
    EXPECT_NEAR((widest.first + widest.last) / 2.0, 160.0, 2.0);
}

TEST_F(DrawingKit, PaintsRunTimeCriticalAndEndAtNormal) {
    // Starting from HIGHEST shows that BeginDraw raises the thread to TIME_CRITICAL and EndDraw
    // lowers it to NORMAL, not back to the earlier priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    Begin();
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
    End();
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

}  // namespace

/*
 * Captures a window's on-screen area as 24-bit pixels, counts dark pixels inside a rectangle of
 * that window, and saves captures as BMP files. InkPixels and SaveScreenshot both get their pixels
 * from CapturePixels. The buffer holds rows bottom-up, each padded to a multiple of four bytes,
 * and InkPixels works out the same stride again to index it. Saving happens only when
 * E2E_SCREENSHOTS names a folder.
 */
#include "driver.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include <shlobj.h>

namespace driver {
namespace {

// An unset E2E_SCREENSHOTS gives an empty string, which SaveScreenshot takes as "do not save".
std::string ScreenshotFolder() {
    const char* folder = std::getenv("E2E_SCREENSHOTS");
    return folder ? WindowsPath(folder) : std::string();
}

// Writes the pixels exactly as given, so they must already be padded, bottom-up rows like those
// CapturePixels returns; returns false if the file cannot be opened or any write fails.
bool WriteBitmap(const std::string& path, int width, int height, const std::vector<char>& pixels) {
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as GetDIBits delivers it
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // Pixel data follows the two headers directly: 14 bytes of file header plus 40 of info header
    // puts it at offset 54.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Copies from the screen rather than asking the window to paint itself, so
// the picture is what a person would see, dialogs on top included.
std::vector<char> CapturePixels(HWND window, int* width, int* height) {
    RECT box;
    if (!GetWindowRect(window, &box)) return {};
    // The window rectangle includes the frame and title bar, so the capture does too.
    int w = box.right - box.left;
    int h = box.bottom - box.top;
    if (w <= 0 || h <= 0) return {};

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(memory, 0, 0, w, h, screen, box.left, box.top, SRCCOPY);
    // The bitmap is selected out again before GetDIBits, which needs a bitmap that is not selected
    // into any device context.
    SelectObject(memory, previous);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Each row is rounded up to four bytes; for example, w = 5 gives 15 bytes, and (15 + 3) & ~3 =
    // 16.
    int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * h);
    // A positive height asks for bottom-up rows; GetDIBits is skipped when BitBlt failed, and a
    // line count of 0 then makes the capture fail.
    int lines = copied ? GetDIBits(memory, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS) : 0;

    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // A partial copy also returns empty, and width and height are then left untouched.
    if (lines != h) return {};
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
}

// Counts the pixels inside rect, given in client coordinates, whose blue, green and red are all
// below 80, and stores their bounding box in client coordinates; returns -1 when the capture or a
// coordinate lookup fails.
int InkPixels(HWND window, const RECT& rect, RECT* bounds) {
    int width = 0, height = 0;
    std::vector<char> pixels = CapturePixels(window, &width, &height);
    RECT box;
    POINT client = {0, 0};
    if (pixels.empty() || !GetWindowRect(window, &box) || !ClientToScreen(window, &client)) return -1;
    // Offset of the client area's origin within the captured window image.
    int dx = client.x - box.left, dy = client.y - box.top;
    int stride = (width * 3 + 3) & ~3;
    int ink = 0;
    RECT found = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    // The rectangle is clamped to the captured image, so parts outside the window count nothing.
    for (int y = std::max(0L, rect.top + dy); y < std::min<long>(height, rect.bottom + dy); ++y) {
        // Rows are stored bottom-up, so image row y sits at buffer row height - 1 - y.
        const unsigned char* row = reinterpret_cast<const unsigned char*>(pixels.data()) + (height - 1 - y) * stride;
        for (int x = std::max(0L, rect.left + dx); x < std::min<long>(width, rect.right + dx); ++x) {
            const unsigned char* bgr = row + 3 * x;
            if (bgr[0] >= 80 || bgr[1] >= 80 || bgr[2] >= 80) continue;
            ++ink;
            // Right and bottom are exclusive: a single dark pixel at client (4, 7) gives (4,
            // 7)-(5, 8).
            found = {std::min<LONG>(found.left, x - dx), std::min<LONG>(found.top, y - dy),
                     std::max<LONG>(found.right, x - dx + 1), std::max<LONG>(found.bottom, y - dy + 1)};
        }
    }
    // With no dark pixels the bounds become an empty rectangle rather than the LONG_MAX/LONG_MIN
    // sentinels.
    if (bounds) *bounds = ink ? found : RECT{0, 0, 0, 0};
    return ink;
}

bool SaveScreenshot(HWND window, const std::string& name) {
    std::string folder = ScreenshotFolder();
    if (folder.empty()) return false;
    int width = 0, height = 0;
    std::vector<char> pixels = CapturePixels(window, &width, &height);
    if (pixels.empty()) return false;
    // Creates nested folders as needed; the result is ignored, so an existing folder does no harm.
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    return WriteBitmap(JoinPath(folder, name + ".bmp"), width, height, pixels);
}

}  // namespace driver

#include "driver.h"

#include <cstdlib>
#include <fstream>

#include <shlobj.h>

namespace driver {
namespace {

std::string ScreenshotFolder() {
    const char* folder = std::getenv("E2E_SCREENSHOTS");
    return folder ? WindowsPath(folder) : std::string();
}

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
    int w = box.right - box.left;
    int h = box.bottom - box.top;
    if (w <= 0 || h <= 0) return {};

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(memory, 0, 0, w, h, screen, box.left, box.top, SRCCOPY);
    SelectObject(memory, previous);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * h);
    int lines = copied ? GetDIBits(memory, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS) : 0;

    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (lines != h) return {};
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
}

bool SaveScreenshot(HWND window, const std::string& name) {
    std::string folder = ScreenshotFolder();
    if (folder.empty()) return false;
    int width = 0, height = 0;
    std::vector<char> pixels = CapturePixels(window, &width, &height);
    if (pixels.empty()) return false;
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    return WriteBitmap(JoinPath(folder, name + ".bmp"), width, height, pixels);
}

}  // namespace driver

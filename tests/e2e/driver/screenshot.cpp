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
bool SaveScreenshot(HWND window, const std::string& name) {
  std::string folder = ScreenshotFolder();
  RECT box;
  if (folder.empty() || !GetWindowRect(window, &box)) return false;
  int width = box.right - box.left;
  int height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return false;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BOOL copied = BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  SelectObject(memory, previous);

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<size_t>(stride) * height);
  int lines = copied ? GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) : 0;

  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (lines != height) return false;
  SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
  return WriteBitmap(JoinPath(folder, name + ".bmp"), width, height, pixels);
}

}  // namespace driver

// What Setup.exe carries besides its code, read from the built file.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"

namespace {

// Reads one string of the version resource. The whole block is copied into a buffer sized by
// GetFileVersionInfoSizeA, and VerQueryValueA hands back a pointer into that buffer, which becomes
// the returned string before the buffer goes. A size of zero means no version resource at all;
// each failure returns its own marker text, so a failed row shows its cause.
std::string VersionString(const std::string& exe, const char* name) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    std::string block(size, '\0');
    if (!size || !GetFileVersionInfoA(exe.c_str(), 0, size, &block[0])) return "<no version information>";
    char* value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(&block[0], path.c_str(), reinterpret_cast<void**>(&value), &length)) return "<missing>";
    return value;
}

TEST(SetupResources, VersionInformation) {
    std::string exe = driver::SetupExePath();
    const struct {
        const char* name;
        const char* value;
    } rows[] = {
        {"FileDescription", "Setup installation program"},
        {"FileVersion", "1.0.6"},
        {"ProductVersion", "1.0.6"},
        {"OriginalFilename", "Setup.exe"},
        {"ProductName", "Setup"},
    };
    // The name is streamed with each row, so a failure says which field differs.
    for (const auto& row : rows) EXPECT_EQ(VersionString(exe, row.name), row.value) << row.name;
}

TEST(SetupResources, IconDialogAndManifest) {
    HMODULE image = LoadLibraryExA(driver::SetupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);

    HRSRC group = FindResourceA(image, "MAIN", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "icon group MAIN";
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(image, group)));
    // A group icon directory starts with three WORDs (reserved, type, count), so the count sits at
    // byte 4 and the 14-byte entries start at byte 6.
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    // The three 32 x 32 images, then the sizes 150 % and 200 % screens take.
    ASSERT_EQ(count, 5);
    const int sizes[] = {32, 32, 32, 48, 64};
    const int bits[] = {1, 4, 4, 32, 32};
    for (int i = 0; i < 5; ++i) {
        const BYTE* entry = dir + 6 + 14 * i;  // width, height, colours, reserved, planes, bit count, ...
        EXPECT_EQ(entry[0], sizes[i]) << i;
        EXPECT_EQ(entry[1], sizes[i]) << i;
        // The bit count is the WORD after the one-byte fields and the planes WORD, at byte 6 of an
        // entry.
        EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), bits[i]) << i;
    }
    HICON large = static_cast<HICON>(LoadImageA(image, "MAIN", IMAGE_ICON, 64, 64, 0));
    ASSERT_NE(large, nullptr) << "the 64 pixel image loads";
    ICONINFO info = {};
    // GetIconInfo makes new bitmaps that the caller deletes; the colour bitmap may be absent,
    // hence the test before deleting it. The mask's width is the icon's.
    ASSERT_TRUE(GetIconInfo(large, &info));
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 64);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(large);

    EXPECT_NE(FindResourceA(image, "DLG_QRY", MAKEINTRESOURCEA(5)), nullptr) << "dialog template";  // RT_DIALOG

    HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    // A manifest resource carries no terminating zero, so the string takes its length from
    // SizeofResource.
    std::string text(static_cast<const char*>(LockResource(LoadResource(image, manifest))),
                     SizeofResource(image, manifest));
    EXPECT_NE(text.find("level=\"requireAdministrator\""), std::string::npos);
    // Per-monitor v2 where Windows knows it, system-aware before.
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(text.find(">true</dpiAware>"), std::string::npos);
    // Names go through the W calls: the legacy code page stays the system's,
    // in which legacy scripts are read.
    EXPECT_EQ(text.find("activeCodePage"), std::string::npos);
    FreeLibrary(image);
}

}  // namespace

// What Setup.exe carries besides its code, read from the built file.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"

namespace {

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
    for (const auto& row : rows) EXPECT_EQ(VersionString(exe, row.name), row.value) << row.name;
}

TEST(SetupResources, IconDialogAndManifest) {
    HMODULE image = LoadLibraryExA(driver::SetupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);

    HRSRC group = FindResourceA(image, "MAIN", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "icon group MAIN";
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(image, group)));
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    ASSERT_EQ(count, 3);
    const int bits[] = {1, 4, 4};
    for (int i = 0; i < 3; ++i) {
        const BYTE* entry = dir + 6 + 14 * i;  // width, height, colours, reserved, planes, bit count, ...
        EXPECT_EQ(entry[0], 32) << i;
        EXPECT_EQ(entry[1], 32) << i;
        EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), bits[i]) << i;
    }

    EXPECT_NE(FindResourceA(image, "DLG_QRY", MAKEINTRESOURCEA(5)), nullptr) << "dialog template";  // RT_DIALOG

    HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    std::string text(static_cast<const char*>(LockResource(LoadResource(image, manifest))),
                     SizeofResource(image, manifest));
    EXPECT_NE(text.find("level=\"requireAdministrator\""), std::string::npos);
    // The layout is in pixels: the program stays DPI-unaware.
    EXPECT_EQ(text.find("<dpiAware"), std::string::npos);
    EXPECT_EQ(text.find("dpiAwareness>"), std::string::npos);
    FreeLibrary(image);
}

}  // namespace

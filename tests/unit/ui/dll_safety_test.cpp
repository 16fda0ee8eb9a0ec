// A DLL lying beside the program (as planted_probe.dll does beside this test)
// is found before the restriction and never after it.
#include <gtest/gtest.h>

#include <windows.h>

#include "ui/dll_safety.h"

TEST(DllSafety, APlantedDllBesideTheProgramIsNoLongerLoaded) {
    HMODULE planted = LoadLibraryA("planted_probe.dll");
    ASSERT_NE(planted, nullptr) << "without the restriction the program's folder is searched";
    FreeLibrary(planted);
    ASSERT_EQ(GetModuleHandleA("planted_probe.dll"), nullptr);

    RestrictDllLoading();

    EXPECT_EQ(LoadLibraryA("planted_probe.dll"), nullptr);
    EXPECT_NE(LoadLibraryA("version.dll"), nullptr) << "the system's own DLLs still load";
}

// Keeps DLLs planted beside Setup.exe (a download folder) from being loaded
// in place of the system's own.
#pragma once

// Call first at start-up, before anything can load a DLL by name.
void RestrictDllLoading();

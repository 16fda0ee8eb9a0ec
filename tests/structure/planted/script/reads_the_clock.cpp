// Planted: window-free code calling Windows itself instead of platform/platform.h.
// Never compiled.
#include <windows.h>

// The system's upper case of a name's letters.
#include <windows.h>

#include "platform/platform.h"

uint16_t PlatUpcaseUnit(uint16_t unit) {
    if (unit < 0x80) return unit >= 'a' && unit <= 'z' ? static_cast<uint16_t>(unit - 32) : unit;
    // Without LCMAP_LINGUISTIC_CASING the mapping is the file system's, and
    // the invariant locale keeps a Turkish user's "i" from becoming "İ". The
    // same table answers CompareStringOrdinal's ignore-case comparison.
    WCHAR in = unit, out = unit;
    return LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, &in, 1, &out, 1) == 1 ? out : unit;
}

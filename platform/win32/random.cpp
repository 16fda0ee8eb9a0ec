// Names nobody can guess: the uninstaller's private folder, a rollback's kept
// files. A file of its own, so that a program that only draws names does not
// link the private folder's security calls.
#include <windows.h>

#include "platform/platform.h"

// RtlGenRandom: advapi32's SystemFunction036, there since XP, no CryptoAPI context.
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG size);

PlatError PlatRandomBytes(void* buffer, size_t size) {
    return SystemFunction036(buffer, static_cast<ULONG>(size)) ? 0 : ERROR_GEN_FAILURE;
}

// Writes the uninstall data's digests (uninstall_data/data_digest.h) into the entry.
#pragma once

#include "platform/platform.h"
#include "support/text.h"
#include "uninstall_data/data_digest.h"

// Stores the digests of the files at logPath and recordPath (a missing one
// counts as empty) under entryKey of HKEY_LOCAL_MACHINE.
PlatError StoreDataDigest(const Text& entryKey, const Text& logPath, const Text& recordPath);

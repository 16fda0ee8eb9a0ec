// Writes the uninstall data's digests (uninstall_data/data_digest.h) into the entry.
#pragma once

#include "platform/platform.h"
#include "support/text.h"
#include "uninstall_data/data_digest.h"

// Stores logDigest (the log's SHA-256) and the digest of record under entryKey
// of HKEY_LOCAL_MACHINE. Both come from the bytes this program wrote or read
// itself, never from a second read of ~o: a user who may write there could
// swap a file between the write and that read and have the swap proven.
PlatError StoreDataDigest(const Text& entryKey, const Text& logDigest, std::string_view record);

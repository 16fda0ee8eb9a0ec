/*
 * Stores one registry string: the log digest, a space, then the SHA-256 text of the record's
 * bytes.
 */
#include "install/uninstall_data_digest.h"

#include "support/registry.h"
#include "support/sha256.h"

PlatError StoreDataDigest(const Text& entryKey, const Text& logDigest, std::string_view record) {
    return RegWriteString(RegRoot::LocalMachine, entryKey, kDataDigestValue, logDigest + " " + Sha256Text(record));
}

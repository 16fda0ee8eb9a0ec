#include "install/uninstall_data_digest.h"

#include "install/whole_files.h"
#include "support/registry.h"
#include "support/sha256.h"

Text Sha256Text(std::string_view bytes) {
    char hex[65];
    Sha256Hex(bytes.data(), bytes.size(), hex);
    return Text(hex);
}

Text DataDigestText(std::string_view log, std::string_view record) { return Sha256Text(log) + " " + Sha256Text(record); }

PlatError StoreDataDigest(const Text& entryKey, const Text& logPath, const Text& recordPath) {
    Text log, record;
    PlatError code = ReadWholeFile(logPath, &log);
    if (code == 0) code = ReadWholeFile(recordPath, &record);
    if (code == kErrFileNotFound) code = 0;
    return code ? code : RegWriteString(RegRoot::LocalMachine, entryKey, kDataDigestValue, DataDigestText(log, record));
}

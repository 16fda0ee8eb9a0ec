#include "install/uninstall_data_digest.h"

#include "install/whole_files.h"
#include "support/registry.h"

PlatError StoreDataDigest(const Text& entryKey, const Text& logPath, const Text& recordPath) {
    Text log, record;
    PlatError code = ReadWholeFile(logPath, &log);
    if (code == 0) code = ReadWholeFile(recordPath, &record);
    if (code == kErrFileNotFound) code = 0;
    return code ? code : RegWriteString(RegRoot::LocalMachine, entryKey, kDataDigestValue, DataDigestText(log, record));
}

// Whether the uninstall log and the install record are the ones the install
// wrote (uninstall_data/data_digest.h), decided before anything is removed.
#pragma once

#include <string_view>

#include "uninstall_data/data_digest.h"
#include "support/text.h"

struct DataFacts {
    bool entryExists = false;  // the key the log names, with its UninstallString
    Text stored;               // the entry's kDataDigestValue; empty: none
    Text logDigest;            // Sha256Text of the bytes the log was read from
    bool recordExists = false;
    Text recordDigest;         // of the record's bytes, when it exists
};

enum class DataProof {
    Proven,          // both as the install wrote them
    EarlierInstall,  // an entry without digests, from an installer before them
    NoEntry,         // the log's entry is gone: nothing vouches for the files
    LogChanged,
    RecordChanged,   // changed, or removed since
};
DataProof ProveData(const DataFacts& facts);
// Why the removal stops, naming the file; empty for Proven and EarlierInstall.
Text DataProofRefusal(DataProof proof, const Text& logPath, const Text& recordPath, const Text& entryKey);

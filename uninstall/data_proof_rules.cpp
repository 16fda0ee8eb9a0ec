/*
 * Turns the gathered facts into a verdict and then into the text the removal stops with. The
 * checks run in a fixed order, so the first one that fails names the file: the entry, then the
 * digests, then the log, then the record.
 */
#include "uninstall/data_proof_rules.h"


DataProof ProveData(const DataFacts& facts) {
    if (!facts.entryExists) return DataProof::NoEntry;
    if (facts.stored.empty()) return DataProof::EarlierInstall;
    // A value of any other shape was not written by the installer: nothing it says can be relied on.
    if (facts.stored.size() != 129 || facts.stored[64] != ' ' || facts.stored.Sub(0, 64) != facts.logDigest)
        return DataProof::LogChanged;
    // The stored value is the log's 64-character digest, a space, then the record's 64 characters,
    // 129 in all, so Sub(65) is the record half.
    if (!facts.recordExists || facts.stored.Sub(65) != facts.recordDigest) return DataProof::RecordChanged;
    return DataProof::Proven;
}

Text DataProofRefusal(DataProof proof, const Text& logPath, const Text& recordPath, const Text& entryKey) {
    switch (proof) {
    case DataProof::NoEntry:
        return "the uninstall entry HKEY_LOCAL_MACHINE\\" + entryKey + " of " + logPath +
               " is missing: nothing shows that the log is the one the install wrote";
    case DataProof::LogChanged: return logPath + " was changed after the install";
    case DataProof::RecordChanged: return recordPath + " was changed or removed after the install";
    default: return Text();
    }
}

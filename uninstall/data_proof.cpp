#include "uninstall/data_proof.h"

#include "install/journal_file.h"
#include "install/whole_files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/sha256.h"
#include "uninstall/data_proof_rules.h"
#include "uninstall/removal_rules.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/run_journal.h"

LogStatus ProveUninstallData(const Text& logPath, const UninstallLogRecord& log, Text* why) {
    Text key = EntryKeyToRemove(log);
    Text recordPath = ReplaceFileExt(logPath, kRecordExtension);
    Text recordBytes;
    DataFacts facts;
    facts.recordExists = ReadWholeFile(recordPath, &recordBytes) == 0;
    // A 64-bit installation keeps its entry in the 64-bit view. A record that
    // lies about its mode only sends the look-up to a view whose digest it
    // cannot match.
    InstallRecord record;
    PlatUseNativeView(facts.recordExists && ParseInstallRecord(recordBytes.view(), record, nullptr) &&
                      record.modeBits == 64);
    facts.entryExists = !key.empty() && !RegReadString(RegRoot::LocalMachine, key, "UninstallString").empty();
    facts.stored = key.empty() ? Text() : RegReadString(RegRoot::LocalMachine, key, kDataDigestValue);
    // The log's digest is of the bytes it was parsed from, not of a second read.
    facts.logDigest = log.bytesDigest;
    facts.recordDigest = Sha256Text(recordBytes.view());
    Text refusal = DataProofRefusal(ProveData(facts), logPath, recordPath, key);
    // Only Setup puts an unfinished install back; removing over it would leave its kept files behind.
    // What needs no decision (a run cut short before its proof, a finished
    // run's kept files) is settled here.
    if (refusal.empty() && !SettleJournal(ReplaceFileExt(logPath, kJournalExtension)))
        refusal = "An installation of this program did not finish; start its Setup again, which puts back what it changed first.";
    if (refusal.empty()) return LogStatus::Ok;
    if (why) *why = refusal;
    return LogStatus::Damaged;
}

#include "install/uninstall_log.h"

#include "support/registry.h"
#include "support/sha256.h"

#include "install/copy_rules.h"
#include "install/record_times.h"
#include "install/run_failures.h"
#include "install/uninstall_data_digest.h"
#include "install/unshipped_rules.h"
#include "install/whole_files.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/encoding.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/strings.h"
#include "uninstall_data/log_writer.h"

// Written under a free name of the log's folder and moved over the old log only
// when complete, so that a full disk leaves the old log as it was.
Text WriteUninstallLog(const IconChoices& choices, InstallRecord* record) {
    Text name = UninstallLogName(SetupVariables.o, SetupVariables.n);
    if (Utf8CharCount(name.view()) > kLongestFileName) {
        ReportRunFailure("Cannot create the uninstall log " + name + ": the name is longer than " +
                             IntToText(static_cast<int32_t>(kLongestFileName)) + " characters",
                         0);
        return Text();
    }
    Text text = LogFileBytes(UninstallLogText(LogFactsFor(SetupScript, SetupVariables, PathLogValues, choices)), SetupScript.ScriptEncoding);
    Text failed;
    if (PlatError code = CreateDirectoryPath(FilePathPart(name), &failed, record ? RecordCreatedFolder : nullptr, record)) {
        ReportFolderFailure(failed, code);
        return Text();
    }
    int32_t n = 0;
    while (IsExistingFile(TempCopyName(name, n))) ++n;
    Text temp = TempCopyName(name, n);
    PlatFile file;
    if (PlatError code = PlatCreateWrite(temp.c_str(), &file)) {
        ReportRunFailure("Cannot create the uninstall log " + name, code);
        return Text();
    }
    PlatError code = PlatWrite(file, text.data(), text.size());
    PlatClose(file);
    if (code == 0) code = PlatMoveReplace(temp.c_str(), name.c_str());
    if (code == 0) return text;
    PlatDeleteFile(temp.c_str());
    ReportRunFailure("Cannot write the uninstall log " + name, code);
    return Text();
}

// A pending line is never carried into the next record, which is all a gone file needs.
static void ForgetGoneFiles(InstallRecord& record) {
    for (RecordItem& item : record.items)
        if (item.kind == RecordKind::File && !IsExistingFile(item.path)) item.kind = RecordKind::Pending;
}

Text WriteInstallRecord(InstallRecord& record) {
    Text name = InstallRecordName(SetupVariables.o, SetupVariables.n);
    if (name.size() > kLongestFileName) {
        ReportRunFailure("Cannot create the install record " + name + ": the name is longer than " +
                             IntToText(static_cast<int32_t>(kLongestFileName)) + " characters",
                         0);
        return Text();
    }
    Text earlier;
    PlatError code = ReadWholeFile(name, &earlier);
    if (code == 0) {
        InstallRecord older;
        Text why;
        // ~o may be a folder users can write: an earlier record that is not
        // the one the entry proves would have its lines proven anew by this
        // run's digest. One from before digests (no value) is taken as before.
        Text stored = RegReadString(RegRoot::LocalMachine,
                                    UninstallKey(UninstallEntryName(SetupVariables.n, SetupVariables.u)),
                                    kDataDigestValue);
        if (!stored.empty() && !IsProvenRecord(stored, earlier))
            ReportRunFailure("The install record " + name +
                                 " was changed after the last install; it is replaced, not merged",
                             0);
        else if (ParseInstallRecord(earlier.view(), older, &why)) {
            RecordTimesToUtc(older);
            // The files the run dropped are gone (or kept aside until it finishes).
            if (SetupScript.DropUnshipped) ForgetGoneFiles(older);
            MergeInstallRecords(record, older);
        }
        else
            // What the earlier installs wrote is no longer known: it stays on the machine.
            ReportRunFailure("The install record " + name + " was damaged and is replaced: " + why, 0);
    } else if (code != kErrFileNotFound && code != kErrPathNotFound) {
        ReportRunFailure("Cannot read the install record " + name, code);
        return Text();
    }
    Text text = InstallRecordText(record);
    if (PlatError written = WriteWholeFile(name, text)) {
        ReportRunFailure("Cannot write the install record " + name, written);
        return Text();
    }
    return text;
}

void WriteDataDigest(const Text& log, const Text& record) {
    // A file that could not be written is an ERROR line already; what stands
    // in its place is nothing this run can vouch for.
    if (log.empty() || record.empty()) return;
    Text key = UninstallKey(UninstallEntryName(SetupVariables.n, SetupVariables.u));
    if (PlatError code = StoreDataDigest(key, Sha256Text(log.view()), record.view()))
        ReportRunFailure("Cannot write the registry value HKEY_LOCAL_MACHINE\\" + key + "\\" + kDataDigestValue, code);
}

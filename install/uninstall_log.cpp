#include "install/uninstall_log.h"

#include "install/copy_rules.h"
#include "install/run_failures.h"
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
void WriteUninstallLog(const IconChoices& choices, InstallRecord* record) {
    Text name = UninstallLogName(SetupVariables.o, SetupVariables.n);
    if (Utf8CharCount(name.view()) > kLongestFileName) {
        ReportRunFailure("Cannot create the uninstall log " + name + ": the name is longer than " +
                             IntToText(static_cast<int32_t>(kLongestFileName)) + " characters",
                         0);
        return;
    }
    Text text = LogFileBytes(UninstallLogText(LogFactsFor(SetupScript, SetupVariables, PathLogValues, choices)), SetupScript.ScriptEncoding);
    Text failed;
    if (PlatError code = CreateDirectoryPath(FilePathPart(name), &failed, record ? RecordCreatedFolder : nullptr, record)) {
        ReportFolderFailure(failed, code);
        return;
    }
    int32_t n = 0;
    while (IsExistingFile(TempCopyName(name, n))) ++n;
    Text temp = TempCopyName(name, n);
    PlatFile file;
    if (PlatError code = PlatCreateWrite(temp.c_str(), &file)) {
        ReportRunFailure("Cannot create the uninstall log " + name, code);
        return;
    }
    PlatError code = PlatWrite(file, text.data(), text.size());
    PlatClose(file);
    if (code == 0) code = PlatMoveReplace(temp.c_str(), name.c_str());
    if (code == 0) return;
    PlatDeleteFile(temp.c_str());
    ReportRunFailure("Cannot write the uninstall log " + name, code);
}

void WriteInstallRecord(InstallRecord& record) {
    Text name = InstallRecordName(SetupVariables.o, SetupVariables.n);
    if (name.size() > kLongestFileName) {
        ReportRunFailure("Cannot create the install record " + name + ": the name is longer than " +
                             IntToText(static_cast<int32_t>(kLongestFileName)) + " characters",
                         0);
        return;
    }
    Text earlier;
    PlatError code = ReadWholeFile(name, &earlier);
    if (code == 0) {
        InstallRecord older;
        Text why;
        if (ParseInstallRecord(earlier.view(), older, &why))
            MergeInstallRecords(record, older);
        else
            // What the earlier installs wrote is no longer known: it stays on the machine.
            ReportRunFailure("The install record " + name + " was damaged and is replaced: " + why, 0);
    } else if (code != kErrFileNotFound && code != kErrPathNotFound) {
        ReportRunFailure("Cannot read the install record " + name, code);
        return;
    }
    if (PlatError written = WriteWholeFile(name, InstallRecordText(record)))
        ReportRunFailure("Cannot write the install record " + name, written);
}

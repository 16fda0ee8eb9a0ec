// The run journal on the disk and its proof, natively: the registry is the
// stand-in's, so what a rollback carries out there can be read back.
#include "install/journal_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/fake_hooks.h"
#include "scratch_folder.h"
#include "state/ids_and_texts.h"
#include "support/registry.h"

namespace {

// A user may write the folder the journal is in: lines appended after the
// last proof are never carried out by the elevated Setup that reads it back.
TEST(JournalFile, LinesPastTheProofAreNotCarriedOut) {
    PlatFakeRegistryClear();
    const std::string path = ScratchFolder() + "\\App.unj";
    const Text mine = Text(kUninstallKeyPrefix) + "My App", other = Text(kUninstallKeyPrefix) + "Other App";
    ASSERT_EQ(RegWriteString(RegRoot::LocalMachine, mine, "DisplayName", "My App"), 0u);
    ASSERT_EQ(RegWriteString(RegRoot::LocalMachine, other, "DisplayName", "Other App"), 0u);
    JournalFile journal;
    ASSERT_EQ(BeginJournal(journal, path.c_str()), 0u);
    JournalLine made;
    made.kind = JournalKind::Key;
    made.path = mine;
    AddJournalLine(journal, made);
    ASSERT_EQ(ProveJournal(journal), 0u);
    PlatClose(journal.file);  // the run was killed here
    made.path = other;
    WriteFileText(path, ReadFileText(path) + JournalLineText(made).c_str());

    RunJournal read;
    Text why;
    ASSERT_EQ(ReadProvenJournal(path.c_str(), read, &why), JournalState::Proven) << why.c_str();
    EXPECT_EQ(read.lines.size(), 1u);
    Text failed;
    CarryOutRollback(read, &failed);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, mine, "DisplayName"), "");
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, other, "DisplayName"), "Other App");
}

}  // namespace

// The run journal on real files natively: what a run cut short before its
// proof leaves, what putting back moves (only the run's own kept files), and
// what a finished run's end leaves to the next start. Paths are written as
// the product writes them, below the scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>

#include "install/journal_file.h"
#include "platform/posix/fake_hooks.h"
#include "scratch_folder.h"
#include "state/ids_and_texts.h"
#include "support/registry.h"
#include "support/sha256.h"

namespace {

const char kJournal[] = "C:\\App\\App.unj";
const char kTarget[] = "C:\\App\\Plug.dll";
const char kKept[] = "C:\\App\\~rb0f3a9c1e77d2b460.tmp";

class JournalFile_ : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatFakeRegistryClear();
        MakeFolder("C:");
        MakeFolder("C:\\App");
        MakeFolder("C:\\Other");
    }
    void TearDown() override { PlatFakeRegistryClear(); }

    Text Proof() { return RegReadString(RegRoot::LocalMachine, kJournalProofKey, kJournal); }

    // A journal with these lines, proven as the run proves it.
    void Prove(const std::vector<JournalLine>& lines) {
        JournalFile journal;
        ASSERT_EQ(BeginJournal(journal, kJournal), 0u);
        for (const JournalLine& line : lines) AddJournalLine(journal, line);
        ASSERT_EQ(ProveJournal(journal), 0u);
        PlatClose(journal.file);  // the run is killed: its handle goes, nothing else
    }

    ScratchDir dir_;
};

JournalLine Aside(const char* kept, const char* target, const Text& mark) {
    JournalLine line;
    line.kind = JournalKind::Aside;
    line.other = kept;
    line.path = target;
    line.mark = mark;
    return line;
}

// Killed right after the journal was made: the run changed nothing yet, and
// its journal is known for that by the proof of no bytes written before it.
// The next start or the uninstaller removes both; a journal nobody proved
// stays as it is.
TEST_F(JournalFile_, ARunKilledBeforeItsProofLeavesNothingBehind) {
    JournalFile journal;
    ASSERT_EQ(BeginJournal(journal, kJournal), 0u);
    JournalLine line;
    line.kind = JournalKind::New;
    line.path = kTarget;
    AddJournalLine(journal, line);
    PlatClose(journal.file);
    ASSERT_TRUE(FileExists(kJournal));

    RunJournal read;
    Text why;
    EXPECT_EQ(ReadProvenJournal(kJournal, read, &why), JournalState::Begun);
    EXPECT_TRUE(SettleJournal(kJournal));
    EXPECT_FALSE(FileExists(kJournal));
    EXPECT_EQ(Proof(), "");

    WriteFileText(kJournal, "RunJournal 1\r\nnew C:\\App\\Plug.dll\r\n");
    EXPECT_EQ(ReadProvenJournal(kJournal, read, &why), JournalState::Unproven);
    EXPECT_TRUE(SettleJournal(kJournal));
    EXPECT_TRUE(FileExists(kJournal)) << "a journal nobody proved was removed";
}

enum class AtKeptName { TheRunsFile, AnotherFile, ALink, TheRunsCopy, AChangedCopy };

// Putting back moves the kept file over its target only when it is the very
// file the run set aside (its identity) or wrote (its digest); anything else
// at the kept name stays where it is, and so does the target.
TEST_F(JournalFile_, PuttingBackMovesOnlyWhatTheRunSetAside) {
    const struct {
        const char* name;
        AtKeptName at;
        bool movedBack;
    } cases[] = {
        {"the file the run renamed", AtKeptName::TheRunsFile, true},
        {"another file planted at the kept name", AtKeptName::AnotherFile, false},
        {"a link to another user's file", AtKeptName::ALink, false},
        {"the copy the run wrote", AtKeptName::TheRunsCopy, true},
        {"a copy changed since", AtKeptName::AChangedCopy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileText(kTarget, "release 1");
        WriteFileText("C:\\Other\\secret", "another user's file");
        Text mark = Sha256Text("release 1");
        if (c.at != AtKeptName::TheRunsCopy && c.at != AtKeptName::AChangedCopy) {
            PlatFileId id;
            ASSERT_EQ(PlatProbeReplace(kTarget, &id), 0u);
            mark = FileIdentityMark(id.volume, id.index);
        }
        ASSERT_EQ(PlatMoveNoReplace(kTarget, kKept), 0u);
        WriteFileText(kTarget, "release 2");
        ASSERT_NO_FATAL_FAILURE(Prove({Aside(kKept, kTarget, mark)}));
        // The user takes the kept file away (kept alive elsewhere, so that its identity is not reused at once).
        if (c.at == AtKeptName::AnotherFile || c.at == AtKeptName::ALink)
            ASSERT_EQ(rename("C:/App/~rb0f3a9c1e77d2b460.tmp", "C:/Other/taken"), 0);
        if (c.at == AtKeptName::AnotherFile || c.at == AtKeptName::AChangedCopy) WriteFileText(kKept, "planted");
        if (c.at == AtKeptName::ALink) ASSERT_EQ(symlink("../Other/secret", "C:/App/~rb0f3a9c1e77d2b460.tmp"), 0);

        RunJournal journal;
        Text why, failed, leftAlone;
        ASSERT_EQ(ReadProvenJournal(kJournal, journal, &why), JournalState::Proven) << why.c_str();
        CarryOutRollback(journal, &failed, &leftAlone);
        EXPECT_EQ(failed, "");
        EXPECT_EQ(ReadFileText("C:\\Other\\secret"), "another user's file");
        if (c.movedBack) {
            EXPECT_EQ(ReadFileText(kTarget), "release 1");
            EXPECT_FALSE(FileExists(kKept));
            EXPECT_EQ(leftAlone, "");
        } else {
            EXPECT_EQ(ReadFileText(kTarget), "release 2") << "something not the run's was moved over its target";
            EXPECT_NE(leftAlone.view().find(std::string(kKept) + " is not the file set aside for " + kTarget),
                      std::string_view::npos)
                << leftAlone.c_str();
            unlink("C:/App/~rb0f3a9c1e77d2b460.tmp");
        }
        JournalFile done;
        done.name = kJournal;
        EndJournal(done);
    }
}

// A power cut during a finished run's deletions: the proven "done" makes the
// next look only delete what is left of the kept files, never put back.
TEST_F(JournalFile_, AFinishedRunIsSettledForwardByTheUninstaller) {
    WriteFileText(kTarget, "release 2");
    WriteFileText(kKept, "release 1");
    WriteFileText("C:\\App\\~rb1111111111111111.tmp", "already deleted before the cut");
    JournalLine done;
    done.kind = JournalKind::Done;
    ASSERT_NO_FATAL_FAILURE(Prove({Aside("C:\\App\\~rb0000000000000000.tmp", "C:\\App\\Gone.dll", Sha256Text("x")),
                                   Aside(kKept, kTarget, Sha256Text("release 1")), done}));
    unlink("C:/App/~rb1111111111111111.tmp");
    EXPECT_TRUE(SettleJournal(kJournal));
    EXPECT_EQ(ReadFileText(kTarget), "release 2");
    EXPECT_FALSE(FileExists(kKept));
    EXPECT_FALSE(FileExists(kJournal));
    EXPECT_EQ(Proof(), "");
}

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
    Text leftAlone;
    CarryOutRollback(read, &failed, &leftAlone);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, mine, "DisplayName"), "");
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, other, "DisplayName"), "Other App");
}

}  // namespace

// A journal left in the program folder is obeyed only when it cannot point
// outside that folder: whatever another user or a planted link makes of it,
// the next start of Velmora moves and removes nothing outside the folder.
#include <unistd.h>

#include <functional>

#include "account/DownloadLog.h"
#include "platform/FolderMerge.h"
#include "startup/AppState.h"
#include "startup/Environment.h"
#include "startup/InstallUpkeep.h"
#include "tests/updater/UpdaterFixture.h"

namespace vm::test {
namespace {

// The cases with this line must be refused for what they plant, so it has to match the header the
// recovery accepts; otherwise they would pass merely as unreadable.
const QByteArray kJournalHeader = "velmora folder journal 1\n";
// The planted copies of velmora hold other bytes, so finding these afterwards shows that no step
// of the journal was carried out.
const QByteArray kProgram = "#!/bin/sh\nexit 0 # v1\n";

// A failed assertion leaves only this helper and marks the test as failed; the caller goes on.
void MakeLink(const QString& target, const QString& link) {
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
            0);
}

// lchown changes a link itself and not its target. Giving a file away needs root, hence needsRoot.
void GiveToAnotherUser(const QString& path) {
  ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
}

struct HostileCase {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
  // spaces.
  const char* name;
  bool needsRoot;
  // Plants the journal and its folders in `program`; `outside` is a folder
  // of the learner's that nothing may touch (`elsewhere` a scratch place).
  std::function<void(const QString& program, const QString& outside, const QString& elsewhere)>
      plant;
};

const HostileCase kCases[] = {
    {"staging folder is a link outside", false,
     [](const QString& program, const QString& outside, const QString&) {
       // Followed through this link, the step "in notes.txt" would move the learner's notes into
       // the program folder.
       MakeLink(outside, JoinPath(program, ".update-AAAAAA"));
       QDir().mkpath(JoinPath(program, ".update-replaced-BBBBBB"));
       WriteFile(JoinPath(program, kFolderJournalName),
                 kJournalHeader +
                     "staging .update-AAAAAA\nbackup .update-replaced-BBBBBB\nin notes.txt\n");
     }},
    {"backup folder is a link outside", false,
     [](const QString& program, const QString& outside, const QString&) {
       // The journal lists no steps, so the danger lies in the clearing up: removing the backup
       // through the link would delete the learner's data.
       MakeLink(outside, JoinPath(program, ".update-replaced-BBBBBB"));
       WriteFile(JoinPath(program, kFolderJournalName),
                 kJournalHeader + "staging .update-AAAAAA\nbackup .update-replaced-BBBBBB\n");
     }},
    {"step through a linked folder", false,
     [](const QString& program, const QString& outside, const QString&) {
       QDir().mkpath(JoinPath(program, ".update-AAAAAA"));
       QDir().mkpath(JoinPath(program, ".update-replaced-BBBBBB"));
       // Both work folders are real here and only the middle of the path is a link: "away
       // ui/notes.txt" would take the learner's file into the backup.
       MakeLink(outside, JoinPath(program, "ui"));
       WriteFile(JoinPath(program, kFolderJournalName),
                 kJournalHeader +
                     "staging .update-AAAAAA\nbackup .update-replaced-BBBBBB\naway ui/notes.txt\n");
     }},
    {"journal is a link", false,
     [](const QString& program, const QString&, const QString& elsewhere) {
       WriteFile(JoinPath(program, ".update-AAAAAA/velmora"), "planted");
       QDir().mkpath(JoinPath(program, ".update-replaced-BBBBBB"));
       const QString journal = JoinPath(elsewhere, "journal");
       WriteFile(
           journal,
           kJournalHeader + "staging .update-AAAAAA\nbackup .update-replaced-BBBBBB\nin velmora\n");
       // Folders and steps are in order, so only the journal being a link speaks against it; if
       // obeyed, velmora would become "planted".
       MakeLink(journal, JoinPath(program, kFolderJournalName));
     }},
    {"journal of another user", true,
     [](const QString& program, const QString&, const QString&) {
       WriteFile(JoinPath(program, ".update-AAAAAA/velmora"), "planted");
       QDir().mkpath(JoinPath(program, ".update-replaced-BBBBBB"));
       const QString journal = JoinPath(program, kFolderJournalName);
       WriteFile(
           journal,
           kJournalHeader + "staging .update-AAAAAA\nbackup .update-replaced-BBBBBB\nin velmora\n");
       // The owner is the only thing wrong with this journal.
       GiveToAnotherUser(journal);
     }},
    {"journal that cannot be read", false,
     [](const QString& program, const QString&, const QString&) {
       WriteFile(JoinPath(program, ".update-AAAAAA/velmora"), "staged");
       QDir().mkpath(JoinPath(program, ".update-replaced-BBBBBB"));
       WriteFile(JoinPath(program, kFolderJournalName), "\x01\x02 not a journal\n");
     }},
    {"program folder shared with a group", false,
     [](const QString& program, const QString& outside, const QString&) {
       // Set-group-ID and sticky bits plus full access for owner and group, replacing the 0700 the
       // test set before. The sticky bit stops members from removing each other's files, but not
       // from adding a journal of their own.
       SetMode(program, 03770);
       MakeLink(outside, JoinPath(program, ".update-replaced-BBBBBB"));
       WriteFile(JoinPath(program, kFolderJournalName),
                 kJournalHeader + "staging .update-AAAAAA\nbackup .update-replaced-BBBBBB\n");
     }},
};

// The test framework finds this by the type's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const HostileCase& hostile, std::ostream* os) { *os << hostile.name; }

QStringList WorkFolders(const QString& program) {
  // Hidden is needed for names that begin with a dot, System for links whose target is gone. The
  // list comes sorted by name, so two calls can be compared.
  return QDir(program).entryList({".update-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

class HostileJournalTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  // The test sets the base folder in state shared by the whole process, which must not reach the
  // next case.
  void TearDown() override { ResetAppState(); }
  ScratchFolder scratch_;
};

TEST_P(HostileJournalTest, MovesNothingOutsideTheProgramFolder) {
  const HostileCase& hostile = GetParam();
  if (hostile.needsRoot && ::geteuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs root";
  const QString program = scratch_.file("program");
  const QString outside = scratch_.file("velmora");  // the learner's data folder
  const QString elsewhere = scratch_.file("elsewhere");
  QDir().mkpath(elsewhere);
  WriteFiles(program, {{"velmora", kProgram}, {"debug.ini", "the learner's"}});
  // Private by default, so that only the group case is refused for the folder's mode.
  SetMode(program, 0700);
  WriteFiles(outside, {{"notes.txt", "two sentences"}, {"Velmora.mdb", "the account"}});
  hostile.plant(program, outside, elsewhere);
  // Taken after the planting, so that only what the recovery itself changes shows as a difference.
  const auto before = FolderSnapshot(outside);
  const QStringList work = WorkFolders(program);
  // Must be set before the recovery: the data folder lies under it, which is why debug.log turns
  // up in the "outside" folder.
  App().env.BaseFolder = scratch_.path();

  FinishInterruptedUpdates(program, scratch_.path());

  auto after = FolderSnapshot(outside);
  // The log is the one file the start may add there.
  after.remove("debug.log");
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadFile(JoinPath(program, "velmora")), kProgram) << "the journal was not obeyed";
  EXPECT_FALSE(QFile::exists(JoinPath(program, "notes.txt")));
  // exists() follows a link and is false when its target is gone, so isSymLink() is asked as well.
  EXPECT_TRUE(QFileInfo::exists(JoinPath(program, kFolderJournalName)) ||
              QFileInfo(JoinPath(program, kFolderJournalName)).isSymLink())
      << "a journal that is not used stays for the learner's support";
  EXPECT_EQ(WorkFolders(program), work) << "and so do its work folders";
  EXPECT_TRUE(ReadFile(JoinPath(outside, "debug.log")).contains("update"))
      << "the start tells what it left in debug.log";
  // Comes last because it may write to the log that the checks above read.
  WriteDownloadLog("oksentence", "FINISH");  // a download at the same start
  EXPECT_TRUE(ReadFile(JoinPath(outside, "debug.log")).contains("an interrupted update was left"))
      << "the line outlasts a download";
}

INSTANTIATE_TEST_SUITE_P(Journals, HostileJournalTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           QString name = QString::fromLatin1(info.param.name);
                           // Test names allow only letters, digits and underscores: "journal is a
                           // link" becomes "journal_is_a_link".
                           name.replace(' ', '_');
                           return name.toStdString();
                         });

}  // namespace
}  // namespace vm::test

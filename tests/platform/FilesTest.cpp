#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <span>

#include "platform/Files.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestProgramWorld.h"

namespace vm {

TEST(Files, BaseFolderIsTmpWhenItIsOwnDirectory) {
  test::ScratchFolder scratch;
  EXPECT_EQ(ResolveBaseFolder(), scratch.path());
}

TEST(Files, BaseFolderFallsBackToDataHomeWhenTmpIsMissing) {
  QTemporaryDir home;
  test::ScopedEnv tmp("TMP", "/nonexistent-velmora");
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(home.path()));
  EXPECT_EQ(ResolveBaseFolder(), home.path());
}

TEST(Files, DocumentsFolderIsTheLearnersXdgDocumentsFolderOrElseHome) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
  setenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")).constData(), 1);
  ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
  QFile dirs(home.filePath(".config/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  dirs.close();

  EXPECT_EQ(LearnerDocumentsFolder(), home.path());  // named but missing
  ASSERT_TRUE(QDir(home.path()).mkpath("Papers"));
  EXPECT_EQ(LearnerDocumentsFolder(), home.filePath("Papers"));

  setenv("HOME", oldHome.constData(), 1);
  if (oldConfig.isEmpty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", oldConfig.constData(), 1);
}

TEST(Files, CreatedFoldersArePrivate) {
  QTemporaryDir dir;
  QString nested = dir.filePath("a/b/c");
  ASSERT_TRUE(EnsurePrivateFolder(nested));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(nested).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(IsOwnedAndPrivate(nested));
}

TEST(Files, GroupWritableFileIsNotTrusted) {
  QTemporaryDir dir;
  QString f = dir.filePath("handover");
  ASSERT_TRUE(WriteFileAtomic(f, "x", 0600));
  EXPECT_TRUE(IsOwnedAndPrivate(f));
  ::chmod(QFile::encodeName(f).constData(), 0620);
  EXPECT_FALSE(IsOwnedAndPrivate(f));
  EXPECT_FALSE(IsOwnedAndPrivate(dir.filePath("missing")));
}

TEST(Files, AtomicWriteReplacesWholeFile) {
  QTemporaryDir dir;
  QString f = dir.filePath("setup.set");
  ASSERT_TRUE(WriteFileAtomic(f, "long old content"));
  ASSERT_TRUE(WriteFileAtomic(f, "new"));
  EXPECT_EQ(*ReadFileBytes(f), QByteArray("new"));
  EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
}

TEST(Files, ScratchWriteIsAtomicToo) {
  QTemporaryDir dir;
  const QString f = dir.filePath("registry.set");
  ASSERT_TRUE(WriteFileAtomic(f, "long old content", 0600, FileDurability::Scratch));
  ASSERT_TRUE(WriteFileAtomic(f, "new", 0640, FileDurability::Scratch));
  EXPECT_EQ(*ReadFileBytes(f), QByteArray("new"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.set"});
}

namespace {

mode_t modeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

constexpr uid_t kOtherUser = 65534;  // nobody

}  // namespace

namespace {

struct TmpCase {
  const char* what;
  mode_t mode;
  bool viaLink;
  bool otherOwner;  // the folder is given to another user (needs root)
  bool taken;
};

// TMP is taken only as a folder of the user that nobody else can change, and
// only by the path it resolves to now; a folder of the user only too open is
// closed in place and kept; otherwise the per-user data folder is taken.
void ExpectTmpTakenOnlyWhenPrivate(std::span<const TmpCase> cases) {
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(data));
  int n = 0;
  for (const TmpCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = dir.filePath(QString("tmp%1").arg(++n));
    ASSERT_TRUE(QDir().mkdir(folder));
    ::chmod(QFile::encodeName(folder).constData(), c.mode);
    if (c.otherOwner) {
      ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser), 0);
    }
    QString tmp = folder;
    if (c.viaLink) {
      tmp = dir.filePath(QString("link%1").arg(n));
      ASSERT_TRUE(QFile::link(folder, tmp));
    }
    test::ScopedEnv tmpVariable("TMP", QFile::encodeName(tmp));
    const QString base = ResolveBaseFolder();
    EXPECT_EQ(base, c.taken ? QFileInfo(folder).canonicalFilePath()
                            : QFileInfo(data).canonicalFilePath());
    if (!c.taken) {
      EXPECT_EQ(modeOf(data), S_IFDIR | 0700);
    } else if (c.mode & 022) {
      EXPECT_EQ(modeOf(folder), S_IFDIR | 0700);
    }
  }
}

}  // namespace

TEST(Files, BaseFolderIsTmpOnlyWhenItIsPrivate) {
  const TmpCase cases[] = {
      {"private", 0700, false, false, true},
      {"readable, not writable by others", 0755, false, false, true},
      {"writable by everybody: closed and kept", 0777, false, false, true},
      {"writable by the group: closed and kept", 0770, false, false, true},
      {"sticky and world-writable: shared on purpose", 01777, false, false, false},
      {"a link to a private folder", 0700, true, false, true},
  };
  ExpectTmpTakenOnlyWhenPrivate(cases);
}

TEST(Files, BaseFolderIsNeverAnotherUsersTmp) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  const TmpCase cases[] = {{"another user's folder", 0700, false, true, false}};
  ExpectTmpTakenOnlyWhenPrivate(cases);
}

TEST(Files, NoBaseFolderWhenTheDataFolderIsNotPrivateEither) {
  QTemporaryDir dir;
  ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
  test::ScopedEnv tmp("TMP", QFile::encodeName(dir.path()));
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(dir.path()));
  EXPECT_EQ(ResolveBaseFolder(), "");
}

namespace {

enum Owner { Self, Root, Other };

struct ParentCase {
  const char* what;
  mode_t parentMode;
  Owner parentOwner;
  Owner middleOwner;  // a folder between the parent and the base folder; Self: none
  bool taken;
  FolderFault why;  // the fault at the folder named, when not taken
};

// The whole way to the base folder counts: a folder above it that another
// user can write (and is not sticky), or that belongs to another user, could
// have the base folder renamed and another put in its place. A sticky folder
// like /tmp is safe when the next folder is the user's or root's: nobody else
// can rename or replace those. A refusal names the folder at fault and why.
void ExpectTmpTakenOnlyWhenEveryFolderAboveIsSafe(std::span<const ParentCase> cases) {
  // The user nobody stands for a learner here and must reach the folders.
  QTemporaryDir dir(test::MachineTempFolder() + "/platform_tests-XXXXXX");
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
  const QString data = dir.filePath("data");
  test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(data));
  int n = 0;
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A learner other than root is stood for by the user nobody.
    const uid_t learner = c.middleOwner == Root ? kOtherUser : ::geteuid();
    const QString parent = dir.filePath(QString("parent%1").arg(++n));
    const QString middle = c.middleOwner == Self ? parent : parent + "/middle";
    const QString tmp = middle + "/tmp";
    ASSERT_TRUE(QDir().mkpath(tmp));
    auto give = [](const QString& folder, uid_t owner, mode_t mode) {
      ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), owner, owner), 0);
      ::chmod(QFile::encodeName(folder).constData(), mode);
    };
    give(tmp, learner, 0700);
    if (middle != parent) give(middle, c.middleOwner == Root ? 0 : kOtherUser, 0755);
    give(parent,
         c.parentOwner == Other  ? kOtherUser
         : c.parentOwner == Root ? 0
                                 : learner,
         c.parentMode);
    test::ScopedEnv tmpVariable("TMP", QFile::encodeName(tmp));
    BaseFolderChoice choice;
    if (learner != ::geteuid()) {
      ASSERT_EQ(::seteuid(learner), 0);
      choice = ChooseBaseFolder();
      ASSERT_EQ(::seteuid(0), 0);
    } else {
      choice = ChooseBaseFolder();
    }
    if (c.taken) {
      EXPECT_EQ(choice.folder, QFileInfo(tmp).canonicalFilePath());
      EXPECT_FALSE(choice.tmpPassedOver());
    } else {
      EXPECT_EQ(choice.folder, QFileInfo(data).canonicalFilePath());
      EXPECT_TRUE(choice.tmpPassedOver());
      EXPECT_EQ(choice.tmp.fault, FolderFault::UnsafeParent);
      EXPECT_EQ(choice.tmp.at, QFileInfo(middle).canonicalFilePath());
      EXPECT_EQ(choice.tmp.why, c.why);
    }
  }
}

}  // namespace

TEST(Files, BaseFolderIsTakenOnlyWhenEveryFolderAboveItIsSafe) {
  const ParentCase cases[] = {
      {"private parent", 0700, Self, Self, true, {}},
      {"parent only the user writes", 0755, Self, Self, true, {}},
      {"parent writable by everybody", 0777, Self, Self, false, FolderFault::OpenToOthers},
      {"parent writable by the group", 0770, Self, Self, false, FolderFault::OpenToOthers},
      {"sticky parent", 01777, Self, Self, true, {}},
  };
  ExpectTmpTakenOnlyWhenEveryFolderAboveIsSafe(cases);
}

TEST(Files, BaseFolderIsNotTakenUnderAFolderOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving folders to root and another user needs root";
  const ParentCase cases[] = {
      {"another user's parent", 0755, Other, Self, false, FolderFault::OtherOwner},
      {"another user's sticky parent", 01777, Other, Self, false, FolderFault::OtherOwner},
      {"root's folder in a sticky parent", 01777, Root, Root, true, {}},
      {"another user's folder in a sticky parent", 01777, Root, Other, false,
       FolderFault::OtherOwner},
  };
  ExpectTmpTakenOnlyWhenEveryFolderAboveIsSafe(cases);
}

// What stands at a folder of ours is kept when it is the user's own directory
// (closed to others in place); anything else is moved aside so the folder is
// made afresh.
TEST(Files, RequirePrivateFolderMovesAsideWhatIsNotPrivate) {
  QTemporaryDir dir;
  const QString victim = dir.filePath("victim");
  ASSERT_TRUE(QDir().mkdir(victim));
  test::WriteFile(victim + "/Velmora.mdb", "theirs");
  struct Case {
    const char* what;
    std::function<void(const QString&)> plant;
    bool keptInPlace;
  };
  auto folderWithMode = [](mode_t mode) {
    return [mode](const QString& path) {
      test::WriteFile(path + "/setup.set", "Pno=1\r\n");
      ::chmod(QFile::encodeName(path).constData(), mode);
    };
  };
  const Case cases[] = {
      {"private folder", folderWithMode(0700), true},
      {"folder only the user writes", folderWithMode(0755), true},
      {"folder others can write", folderWithMode(0777), true},
      {"group-writable folder", folderWithMode(0770), true},
      {"link to a folder", [&](const QString& path) { QFile::link(victim, path); }, false},
      {"a file", [](const QString& path) { test::WriteFile(path, "x"); }, false},
      {"another user's folder",
       [&](const QString& path) {
         folderWithMode(0700)(path);
         // Without root the folder stays the user's own and is kept.
         const int given = ::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser);
         (void)given;
       },
       ::getuid() != 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QString("velmora%1").arg(++n));
    c.plant(path);
    const PrivateFolderResult result = RequirePrivateFolder(path + "/");
    ASSERT_TRUE(result.ok);
    if (c.keptInPlace) {
      EXPECT_EQ(modeOf(path), S_IFDIR | 0700);
      EXPECT_EQ(test::ReadFile(path + "/setup.set"), "Pno=1\r\n");
      EXPECT_EQ(result.setAsideAs, "");
    } else {
      EXPECT_EQ(modeOf(path), 0u);
      EXPECT_NE(modeOf(path + ".untrusted1"), 0u);
      EXPECT_EQ(result.setAsideAs, path + ".untrusted1");
    }
  }
  EXPECT_EQ(test::ReadFile(victim + "/Velmora.mdb"), "theirs");
  EXPECT_TRUE(RequirePrivateFolder(dir.filePath("missing")).ok);
  EXPECT_EQ(modeOf(dir.filePath("missing")), 0u);
}

// In a folder of the user that others could write into, only the user's own
// plain files and folders are trusted: a link, a file with a second name and
// what stands in an open folder of the user inside are set aside before
// anything reads them; a folder only the user could write into is taken as
// it is, and so is everything in a folder that was private already.
TEST(Files, OpenFolderKeepsOnlyTheUsersOwnEntries) {
  QTemporaryDir dir, elsewhere;
  const QString open = dir.filePath("open"), closed = dir.filePath("closed");
  for (const QString& folder : {open, closed}) {
    ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
    ASSERT_TRUE(QDir().mkpath(folder + "/private"));
    test::WriteFile(folder + "/setup.set", "Pno=1\r\n");
    test::WriteFile(folder + "/Velmora.mdb", "mine");
    ASSERT_EQ(
        ::link(QFile::encodeName(folder + "/Velmora.mdb").constData(),
               QFile::encodeName(elsewhere.filePath(QFileInfo(folder).fileName())).constData()),
        0);
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + "/vlqcert.set"));
    test::WriteFile(folder + "/inner/own.txt", "mine");
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + "/inner/link"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + "/private/link"));
    ::chmod(QFile::encodeName(folder + "/inner").constData(), 0777);
    ::chmod(QFile::encodeName(folder + "/private").constData(), 0700);
  }
  ::chmod(QFile::encodeName(open).constData(), 0777);
  ::chmod(QFile::encodeName(closed).constData(), 0700);

  const PrivateFolderResult opened = RequirePrivateFolder(open);
  ASSERT_TRUE(opened.ok);
  QStringList setAside;
  for (const SetAsideEntry& entry : opened.entriesSetAside)
    setAside << entry.path.mid(open.size() + 1) + " → " + entry.as.mid(open.size() + 1);
  EXPECT_EQ(setAside, (QStringList{"Velmora.mdb → Velmora.mdb.untrusted1",
                                   "inner/link → inner/link.untrusted1",
                                   "vlqcert.set → vlqcert.set.untrusted1"}));
  EXPECT_EQ(modeOf(open), S_IFDIR | 0700);
  EXPECT_EQ(modeOf(open + "/inner"), S_IFDIR | 0700);
  EXPECT_EQ(test::ReadFile(open + "/setup.set"), "Pno=1\r\n");
  EXPECT_EQ(test::ReadFile(open + "/inner/own.txt"), "mine");
  EXPECT_TRUE(QFileInfo(open + "/private/link").isSymLink());

  const PrivateFolderResult kept = RequirePrivateFolder(closed);
  ASSERT_TRUE(kept.ok);
  EXPECT_TRUE(kept.entriesSetAside.empty());
  EXPECT_TRUE(QFileInfo(closed + "/vlqcert.set").isSymLink());
}

}  // namespace vm

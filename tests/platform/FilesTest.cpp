#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Files.h"
#include "tests/support/ScratchFolder.h"

namespace vm {

TEST(Files, BaseFolderIsTmpWhenItIsOwnDirectory) {
  test::ScratchFolder scratch;
  EXPECT_EQ(ResolveBaseFolder(), scratch.path());
}

TEST(Files, BaseFolderFallsBackToDataHomeWhenTmpIsMissing) {
  QTemporaryDir home;
  setenv("TMP", "/nonexistent-velmora", 1);
  setenv("XDG_DATA_HOME", QFile::encodeName(home.path()).constData(), 1);
  EXPECT_EQ(ResolveBaseFolder(), home.path());
  unsetenv("TMP");
  unsetenv("XDG_DATA_HOME");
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

}  // namespace vm

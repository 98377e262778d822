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

}  // namespace vm

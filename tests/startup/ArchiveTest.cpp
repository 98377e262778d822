#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Archive.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

using Kind = ArchiveEntry::Kind;

ArchiveEntry file(const QString& name, const QByteArray& data = "x", int mode = 0644) {
  return {name, Kind::File, data, {}, mode};
}
ArchiveEntry link(const QString& name, const QString& target, Kind kind = Kind::Symlink) {
  return {name, kind, {}, target, 0777};
}

class ArchiveTest : public ::testing::Test {
 protected:
  QString archive() const { return scratch_.file("test.giz"); }
  QString target() const { return scratch_.file("root/target"); }
  QStringList everythingUnder(const QString& folder) const {
    QStringList names;
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden))
      names << info.fileName();
    return names;
  }
  test::ScratchFolder scratch_;
};

TEST_F(ArchiveTest, UnpacksFilesFoldersProgramsAndInnerLinksPrivately) {
  ASSERT_TRUE(WriteArchive(archive(), {file("./data/err4list.mdb", "db"),
                                       {"empty/", Kind::Folder, {}, {}, 0755},
                                       file("lexomir2", "#!", 0755),
                                       link("data/current", "err4list.mdb"),
                                       link("copy.mdb", "data/err4list.mdb", Kind::Hardlink)})
                  .ok);
  ASSERT_TRUE(ExtractArchive(archive(), target()).ok);

  EXPECT_EQ(test::ReadFile(target() + "/data/err4list.mdb"), "db");
  EXPECT_EQ(test::ReadFile(target() + "/data/current"), "db");
  EXPECT_EQ(test::ReadFile(target() + "/copy.mdb"), "db");
  EXPECT_TRUE(QFileInfo(target() + "/empty").isDir());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(target() + "/lexomir2").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(QFile::encodeName(target() + "/data/err4list.mdb").constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ArchiveTest, ReplacesFilesOfAnEarlierUnpack) {
  test::WriteFile(target() + "/dbver.set", "old marker");
  ASSERT_TRUE(WriteArchive(archive(), {file("dbver.set", "new marker")}).ok);
  ASSERT_TRUE(ExtractArchive(archive(), target()).ok);
  EXPECT_EQ(test::ReadFile(target() + "/dbver.set"), "new marker");
}

// Each archive holds a harmless file first, then one entry that could write
// outside the target folder: the whole archive is refused before anything
// is written.
TEST_F(ArchiveTest, RefusesArchivesThatCouldWriteOutsideTheTarget) {
  struct Case {
    const char* what;
    ArchiveEntry entry;
  };
  const Case cases[] = {
      {"absolute path", file("/tmp/velmora-escape")},
      {"parent folder", file("../escape")},
      {"parent folder inside", file("data/../../escape")},
      {"absolute link", link("out", "/etc")},
      {"link climbing out", link("out", "../..")},
      {"link climbing inside", link("out", "data/../..")},
      {"hard link outside", link("out", "../escape", Kind::Hardlink)},
      {"hard link to nothing archived", link("out", "unknown", Kind::Hardlink)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(scratch_.file("root")).removeRecursively();
    ASSERT_TRUE(WriteArchive(archive(), {file("first.txt"), c.entry}).ok);

    EXPECT_FALSE(ExtractArchive(archive(), target()).ok);
    EXPECT_FALSE(QFileInfo::exists(scratch_.file("root")));
    EXPECT_FALSE(QFileInfo::exists(scratch_.file("escape")));
  }
}

TEST_F(ArchiveTest, RefusesEntriesReachedThroughALink) {
  const QString outside = scratch_.file("outside");
  QDir().mkpath(outside);

  // A link the archive itself brings, then a file under it.
  ASSERT_TRUE(WriteArchive(archive(), {link("data", "sub"), file("data/x")}).ok);
  EXPECT_FALSE(ExtractArchive(archive(), target()).ok);

  // A link that already stands in the target folder and leads outside.
  QDir().mkpath(target());
  ASSERT_TRUE(QFile::link(outside, target() + "/data"));
  ASSERT_TRUE(WriteArchive(archive(), {file("data/x")}).ok);
  EXPECT_FALSE(ExtractArchive(archive(), target()).ok);
  EXPECT_TRUE(everythingUnder(outside).isEmpty());
}

// Entries that clash with an earlier entry of the same archive are found
// only while unpacking; by then the earlier entries are written, yet the
// target must stay exactly as it was and nothing may be left beside it.
TEST_F(ArchiveTest, ArchiveRefusedAtALateEntryLeavesTheTargetAsItWas) {
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
  };
  const Case cases[] = {
      {"a file below an earlier file", {file("dbver.set", "new"), file("dbver.set/inner")}},
      {"a folder over an earlier file", {file("dbver.set", "new"), {"dbver.set/", Kind::Folder}}},
      {"a hard link below an earlier file",
       {file("a.mdb", "new"), file("dbver.set", "new"),
        link("dbver.set/x", "a.mdb", Kind::Hardlink)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(scratch_.file("root")).removeRecursively();
    test::WriteFile(target() + "/dbver.set", "old marker");
    test::WriteFile(target() + "/a.mdb", "old rows");
    test::WriteFile(target() + "/setup.set", "Pno=1");
    const auto before = test::FolderSnapshot(target());
    ASSERT_TRUE(WriteArchive(archive(), c.entries).ok);

    EXPECT_FALSE(ExtractArchive(archive(), target()).ok);
    EXPECT_EQ(test::FolderSnapshot(target()), before);
    EXPECT_EQ(everythingUnder(scratch_.file("root")), QStringList{"target"});
  }
}

TEST_F(ArchiveTest, ReportsAMissingOrDamagedArchive) {
  EXPECT_FALSE(ExtractArchive(scratch_.file("missing.giz"), target()).ok);
  test::WriteFile(archive(), "not an archive at all");
  EXPECT_FALSE(ExtractArchive(archive(), target()).ok);
}

}  // namespace
}  // namespace vm

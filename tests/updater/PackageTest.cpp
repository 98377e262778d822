/*
 * Tests the updater's package code end to end on real files: signing and verifying a package,
 * installing it over a program folder, and choosing that folder from a hand-over file. Install
 * tests verify a freshly signed package, strip it to the archive, give it to PackageInstall, then
 * call Stage before MoveIntoPlace, with RemoveListedFiles in between for a reinstall. Most cases
 * then compare what is on disk with what was there before, since a refused install must leave the
 * program folder unchanged. Everything is built at fixed names in the fixture's scratch folder, so
 * later calls within a test reuse earlier paths.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>

#include "tests/updater/UpdaterFixture.h"
#include "updater/InstallFolder.h"
#include "updater/PackageInstall.h"

namespace vm::test {
namespace {

// The helpers return a path, and a GoogleTest ASSERT cannot be used in a function that returns a
// value. They use EXPECT instead, so a failed step is recorded but the helper still returns and
// the test runs on.
class PackageTest : public UpdaterTest {
 protected:
  // A signed package of `files` in the scratch folder; returns its path.
  QString MakePackage(const FolderFiles& files, const QString& prefix = "vlm",
                      const QString& version = "2.0.0.1") {
    // Source folder and package have the same paths on each call. Clearing the source first keeps
    // files of an earlier package, such as old/only-v1 in the reinstall test, out of the next one.
    // A path returned earlier then names the newer package.
    const QString source = scratch_.file("source");
    QDir(source).removeRecursively();
    WriteFiles(source, files);
    const QString package = scratch_.file("package.pkg");
    EXPECT_TRUE(MakeFolderPackage(source, {}, prefix, version, keys_.secretKey, package));
    return package;
  }
  // Verified and stripped, ready to unpack.
  QString MakeArchive(const FolderFiles& files) {
    const QString package = MakePackage(files);
    // Verification has to come before stripping because it supplies archiveBytes, the length of
    // the archive without the blocks that follow it.
    const PackageCheck check = VerifyPackage(package, "vlm", keys_.publicKey);
    EXPECT_TRUE(check.ok) << check.error.toStdString();
    EXPECT_TRUE(StripPackageSignature(package, check.archiveBytes));
    return package;
  }
  // Creates the folder if needed but does not empty it, so a second call in the same test returns
  // it with its contents.
  QString Program() {
    const QString folder = scratch_.file("program");
    QDir().mkpath(folder);
    return folder;
  }
};

TEST_F(PackageTest, SignatureVerifiesOnlyTheUntouchedPackageOfTheProductAskedFor) {
  const QString package = MakePackage({{"velmora", "new program"}});
  EXPECT_TRUE(VerifyPackage(package, "vlm", keys_.publicKey).ok);

  // The package stays untouched through these three checks; one argument differs each time, so
  // each refusal has a single cause.
  const SigningKeys other = NewSigningKeys();
  EXPECT_FALSE(VerifyPackage(package, "vlm", other.publicKey).ok) << "another key";
  EXPECT_FALSE(VerifyPackage(package, "lxm", keys_.publicKey).ok) << "another product";
  EXPECT_FALSE(VerifyPackage(package, "vlm", {}).ok) << "no key configured";

  QByteArray bytes = ReadFile(package);
  // Samples the first, middle and last byte, the last lying in the trailer. XOR with 1 always
  // yields a different value, and each round starts from a fresh copy, so exactly one byte is
  // wrong.
  for (qsizetype at : {qsizetype(0), bytes.size() / 2, bytes.size() - 1}) {
    QByteArray changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    WriteFile(package, changed);
    EXPECT_FALSE(VerifyPackage(package, "vlm", keys_.publicKey).ok) << "byte " << at;
  }
  WriteFile(package, bytes.left(bytes.size() - kPackageTrailerBytes));
  EXPECT_FALSE(VerifyPackage(package, "vlm", keys_.publicKey).ok) << "unsigned";
}

// The version is part of what is signed; an updater that knows no version
// block still unpacks the archive with the block after it.
TEST_F(PackageTest, SignedVersionIsReadFromThePackageAndCoveredByItsSignature) {
  const QString package = MakePackage({{"velmora", "new program"}}, "vlm", "2.0.0.10");
  const PackageCheck check = VerifyPackage(package, "vlm", keys_.publicKey);
  ASSERT_TRUE(check.ok);
  EXPECT_EQ(check.version, "2.0.0.10");

  const QByteArray bytes = ReadFile(package);
  // Counted back from the end of the file: trailer last, version block before it, archive before
  // that. The archive therefore ends where the version block starts.
  const qsizetype versionAt = bytes.size() - kPackageTrailerBytes - kPackageVersionBlockBytes;
  EXPECT_EQ(check.archiveBytes, versionAt);
  QByteArray older = bytes;
  older[versionAt + 6] = '0';  // "2.0.0.00": a rewritten version
  WriteFile(package, older);
  EXPECT_FALSE(VerifyPackage(package, "vlm", keys_.publicKey).ok);

  WriteFile(package, bytes.left(bytes.size() - kPackageTrailerBytes));
  const QString program = Program();
  ASSERT_TRUE(ExtractArchive(package, program).ok) << "the archive with its version block";
  EXPECT_EQ(ReadFile(JoinPath(program, "velmora")), "new program");
}

TEST_F(PackageTest, UnpackReplacesFilesInsideTheProgramFolderOnly) {
  const QString program = Program();
  // One file to replace, one the package does not contain, and one to replace in a subfolder.
  WriteFiles(program, {{"velmora", "old program"}, {"debug.ini", "kept"}, {"ui/a.png", "old a"}});
  const QString archive =
      MakeArchive({{"velmora", "new program"}, {"ui/a.png", "new a"}, {"giz/new.giz", "n"}});

  PackageInstall install(archive, program);
  ASSERT_TRUE(install.Stage()) << install.Error().toStdString();
  ASSERT_TRUE(install.MoveIntoPlace()) << install.Error().toStdString();

  EXPECT_EQ(ReadFile(JoinPath(program, "velmora")), "new program");
  EXPECT_EQ(ReadFile(JoinPath(program, "ui/a.png")), "new a");
  EXPECT_EQ(ReadFile(JoinPath(program, "giz/new.giz")), "n");
  EXPECT_EQ(ReadFile(JoinPath(program, "debug.ini")), "kept");
  EXPECT_TRUE(FileExists(JoinPath(program, kPackageManifestName)));
  // Names starting with a dot are hidden on Unix, and without QDir::Hidden the listing would be
  // empty even if a staging folder remained.
  EXPECT_EQ(QDir(program).entryList({".update-*"}, QDir::AllEntries | QDir::Hidden).size(), 0)
      << "the staging folder is gone";
}

TEST_F(PackageTest, RefusedArchiveEntryChangesNothing) {
  const QString program = Program();
  WriteFiles(program, {{"velmora", "old program"}});
  const QString archive = scratch_.file("evil.tar.gz");
  // The acceptable entry comes first, so the test also shows that a refusal further on keeps an
  // earlier good file from being installed. Seen from the program folder, "../escaped" would land
  // in the scratch folder, which the last check looks at.
  ArchiveEntry good;
  good.name = "velmora";
  good.data = "new program";
  ArchiveEntry climbing;
  climbing.name = "../escaped";
  climbing.data = "x";
  ASSERT_TRUE(WriteArchive(archive, {good, climbing}).ok);

  PackageInstall install(archive, program);
  EXPECT_FALSE(install.Stage());
  // Moving after a failed Stage must fail too, not install a partial set.
  EXPECT_FALSE(install.MoveIntoPlace());
  EXPECT_EQ(ReadFile(JoinPath(program, "velmora")), "old program");
  EXPECT_FALSE(QFile::exists(scratch_.file("escaped")));
}

TEST_F(PackageTest, LinkInTheProgramFolderIsNeverFollowed) {
  const QString program = Program();
  const QString outside = scratch_.file("outside");
  QDir().mkpath(outside);
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                      QFile::encodeName(JoinPath(program, "ui")).constData()),
            0);
  PackageInstall install(MakeArchive({{"ui/a.png", "new a"}}), program);
  // Staging succeeds because the link is in the way only once files move to their final paths.
  // Following it would put a.png in the outside folder.
  ASSERT_TRUE(install.Stage());
  EXPECT_FALSE(install.MoveIntoPlace());
  EXPECT_FALSE(QFile::exists(JoinPath(outside, "a.png")));
}

TEST_F(PackageTest, ReinstallRemovesOnlyThePreviousInstallationsFiles) {
  const QString program = Program();
  PackageInstall first(MakeArchive({{"velmora", "v1"}, {"old/only-v1", "gone"}}), program);
  ASSERT_TRUE(first.Stage() && first.MoveIntoPlace());
  WriteFiles(program, {{"debug.ini", "the learner's"}});
  // A manifest line that leaves the folder is skipped.
  WriteFile(scratch_.file("victim"), "outside");
  // From the program folder "../victim" resolves to the victim file just written; the other line
  // tries an absolute path.
  WriteFile(JoinPath(program, kPackageManifestName),
            ReadFile(JoinPath(program, kPackageManifestName)) + "../victim\n/etc/passwd\n");

  PackageInstall second(MakeArchive({{"velmora", "v2"}}), program);
  ASSERT_TRUE(second.Stage());
  // Neither added line counts towards the 3, nor does debug.ini, which no manifest lists. The
  // folder "old" must also go once its one file is removed.
  EXPECT_EQ(second.RemoveListedFiles(), 3);  // old/only-v1, velmora and the manifest
  ASSERT_TRUE(second.MoveIntoPlace());
  EXPECT_EQ(ReadFile(JoinPath(program, "velmora")), "v2");
  EXPECT_FALSE(QFile::exists(JoinPath(program, "old")));
  EXPECT_EQ(ReadFile(JoinPath(program, "debug.ini")), "the learner's");
  EXPECT_EQ(ReadFile(scratch_.file("victim")), "outside");
}

// A package whose later file cannot take its place: whatever had already
// been swapped in goes back, and the program folder is byte for byte what it
// was before the install (also after a reinstall removed the previous files).
TEST_F(PackageTest, PackageThatFailsMidInstallLeavesTheProgramFolderAsItWas) {
  // linkUi defaults to false, so rows without a link leave it out.
  struct Case {
    const char* what;
    bool reinstall;
    FolderFiles before;
    FolderFiles package;
    bool linkUi = false;  // ui is a link to a folder outside
  };
  // In each row a-program sorts before the blocked name, so there can be a finished swap to undo.
  // In the last row zz/learner.txt is unlisted and survives the removal, so the folder zz still
  // blocks the new file zz.
  const Case cases[] = {
      {"a folder stands where a later file goes",
       false,
       {{"a-program", "#!old"}, {"b/learner.txt", "mine"}},
       {{"a-program", "#!new"}, {"b", "new b"}}},
      {"a file stands where a later folder goes",
       false,
       {{"a-program", "#!old"}, {"ui", "a file"}},
       {{"a-program", "#!new"}, {"ui/x.png", "new x"}}},
      {"a link stands where a later folder goes",
       false,
       {{"a-program", "#!old"}},
       {{"a-program", "#!new"}, {"ui/x.png", "new x"}},
       true},
      {"reinstall: the new files cannot go in after the old ones went",
       true,
       {{"a-program", "#!old"}, {"old/only-v1", "gone?"}, {"zz/learner.txt", "mine"}},
       {{"a-program", "#!new"}, {"zz", "new zz"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString program = Program();
    // All rows share one program folder, so leftovers of the previous row, including its manifest,
    // have to go first.
    QDir(program).removeRecursively();
    QDir().mkpath(program);
    WriteFiles(program, c.before);
    // The previous installation's files; the learner's own are not listed.
    QStringList listed = c.before.keys().filter(QRegularExpression("^(?!.*learner)"));
    listed << kPackageManifestName;
    WriteFile(JoinPath(program, kPackageManifestName), listed.join('\n').toUtf8() + "\n");
    if (c.linkUi) {
      QDir().mkpath(scratch_.file("outside"));
      ASSERT_TRUE(QFile::link(scratch_.file("outside"), JoinPath(program, "ui")));
    }
    const QString archive = MakeArchive(c.package);
    // Taken after the manifest and link are in place but before the installer exists, so a
    // leftover staging folder would show up as a difference.
    const auto before = FolderSnapshot(program);
    {
      // The inner block destroys the installer before the folder is compared, so the second
      // snapshot includes whatever its destructor does.
      PackageInstall install(archive, program);
      ASSERT_TRUE(install.Stage()) << install.Error().toStdString();
      if (c.reinstall) {
        // Without a real removal here, the comparison below would not show that removed files come
        // back.
        EXPECT_GT(install.RemoveListedFiles(), 0);
      }
      EXPECT_FALSE(install.MoveIntoPlace());
    }
    EXPECT_EQ(FolderSnapshot(program), before);
  }
}

// One row of the hand-over test. Without a hand-over file, line and handOverMode are unused;
// ownFolder matters only when trusted is true.
struct HandOverCase {
  const char* name;
  bool writeHandOver;
  QString line;  // %P stands for the program folder
  int handOverMode;
  int programMode;
  bool trusted;
  bool ownFolder;  // the folder chosen is the updater's own
};

TEST_F(PackageTest, HandOverFileIsTrustedOnlyWhenPrivateAndNamingAPrivateFolder) {
  const QString program = Program();
  const QString own = scratch_.file("own");
  QDir().mkpath(own);
  const QString maker = UpdaterMakerFolder(scratch_.path());
  const QString handOver = JoinPath(maker, "setup.txt");
  // A missing file falls back to the updater's own folder and counts as trusted, while a file that
  // exists but fails a check is refused. Modes are octal: 0620 adds group write, 0777 write for
  // everyone. The closing slash row expects the folder back without its slash.
  const std::vector<HandOverCase> cases = {
      {"missing: the updater's own folder", false, "", 0600, 0755, true, true},
      {"names the program folder", true, "%P\r\n", 0600, 0755, true, false},
      {"closing slash", true, "%P/\r\n", 0600, 0755, true, false},
      {"writable by the group", true, "%P\r\n", 0620, 0755, false, false},
      {"names a folder others may write", true, "%P\r\n", 0600, 0777, false, false},
      {"names a relative folder", true, "program\r\n", 0600, 0755, false, false},
      {"names a missing folder", true, "%P/missing\r\n", 0600, 0755, false, false},
  };
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous row's file, so its content and mode cannot carry over.
    QFile::remove(handOver);
    if (c.writeHandOver) {
      // QString::replace edits in place and the row is const, so it works on a copy.
      QString line = c.line;
      WriteFile(handOver, line.replace("%P", program).toUtf8());
      SetMode(maker, 0700);
      SetMode(handOver, c.handOverMode);
    }
    // Set in every row, so the 0777 of one row does not spoil the next.
    SetMode(program, c.programMode);
    const InstallFolderChoice choice = ChooseInstallFolder(scratch_.path(), own);
    EXPECT_EQ(choice.trusted, c.trusted);
    if (c.trusted) {
      EXPECT_EQ(choice.folder, c.ownFolder ? own : program);
    }
  }
  SetMode(program, 0755);
}

TEST_F(PackageTest, HandOverFileOfAnotherUserIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const QString program = Program();
  const QString handOver = JoinPath(UpdaterMakerFolder(scratch_.path()), "setup.txt");
  WriteFile(handOver, program.toUtf8() + "\r\n");
  SetMode(handOver, 0600);
  // The owner changes last, after the file has valid content and mode 0600, leaving ownership as
  // the point under test. The same folder is passed as the updater's own, so only the trusted flag
  // can tell the outcomes apart.
  ASSERT_EQ(::chown(QFile::encodeName(handOver).constData(), 65534, 65534), 0);
  EXPECT_FALSE(ChooseInstallFolder(scratch_.path(), program).trusted);
}

}  // namespace
}  // namespace vm::test

/*
 * Runs the whole update procedure against a local server and scratch folders: download, check,
 * unpacking and restart, with a recording view in place of the window. SetUp lays out a program
 * folder and the updater's own folder, whose setup.txt names the program folder. A test then
 * serves a package, starts the server, calls Run and looks at the end value, the view's records,
 * the folders and the file that the restarted script writes. Run builds a new procedure each time
 * while the view keeps its records, so tests with several runs reset the view between them.
 */
#include <sodium.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include "platform/InstallRecovery.h"
#include "platform/Process.h"
#include "platform/WaitUntil.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/PackageInstall.h"
#include "updater/TrovDownload.h"
#include "updater/UpdateProcedure.h"
#include "updater/UpdateTexts.h"

namespace vm::test {
namespace {

using namespace update_text;

// A stand-in product program: records its arguments (their count first,
// one a line) in `record` and ends.
QByteArray RecordingProgram(const QString& record) {
  // printf repeats its format for each argument, so a start without arguments writes "0" and a
  // newline, and one with a and b writes 2, a and b on three lines. The record's path stands in
  // single quotes, so it must hold none.
  return "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + QFile::encodeName(record) + "'\n";
}

class UpdateProcedureTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    program_ = scratch_.file("Program Files/velmora");
    own_ = scratch_.file("Orvanta");
    QDir().mkpath(program_);
    QDir().mkpath(own_);
    // The modes here and on setup.txt are set outright and not left to the umask, because a
    // hand-over file that others may change makes the procedure refuse the run.
    SetMode(own_, 0700);
    // The hand-over file is one line, the program folder's path, ended by CR LF. A test that
    // installs elsewhere writes it anew.
    WriteFile(JoinPath(own_, "setup.txt"), QFile::encodeName(program_) + "\r\n");
    SetMode(JoinPath(own_, "setup.txt"), 0600);
    // The program as it stands before an update; after a failed swap this is the one that must
    // start again.
    InstallProgram("velmora", "restarted");
  }

  // Puts a recording program into the install folder under `name`.
  void InstallProgram(const QString& name, const QString& record) {
    // The script needs its execute bit, or the procedure could not start it.
    const QString path = JoinPath(program_, name);
    WriteFile(path, RecordingProgram(scratch_.file(record)));
    SetMode(path, 0700);
  }

  // Keeps the procedure in procedure_ before running it, so a status callback can reach it during
  // the run and a test can question it afterwards. The arguments must be ones the command line
  // reader accepts, since its result is dereferenced.
  UpdateEnd Run(const QStringList& arguments) {
    auto values = ReadUpdaterCommandLine(arguments, scratch_.path(), QDateTime::currentDateTime());
    EXPECT_TRUE(values.has_value());
    UpdateSeams seams;
    seams.ownFolder = own_;
    seams.publicKey = keys_.publicKey;
    seams.limits = limits_;
    // Starts a real process, so a restart is seen through the record file and not through this
    // seam.
    seams.start = [](const QString& program, const QStringList& args) {
      return StartProgram(program, args).has_value();
    };
    procedure_ = std::make_unique<UpdateProcedure>(*values, view_, seams);
    return procedure_->DownloadUpdate();
  }

  // The arguments the restarted program was given, or empty when it never ran.
  std::optional<QStringList> Restarted(const QString& record = "restarted") {
    // The started script runs on its own, so its record is waited for. A file that is missing or
    // still empty does not end in a newline and keeps the wait going until it times out.
    const QString file = scratch_.file(record);
    if (!WaitUntil([&] { return ReadFile(file).endsWith('\n'); }, 10000)) return std::nullopt;
    QStringList lines = QString::fromUtf8(ReadFile(file)).split('\n');
    // Splitting "0\n" gives "0" and an empty piece after the newline; the empty piece is dropped.
    lines.removeLast();
    return lines;
  }

  // Needs StartServer first, as server_ is null until then.
  QString host() const { return server_->HostPort(); }

  // The update packages that stand in the base folder, under any name.
  QStringList PackagesLeft() const {
    // The trailing star also finds a package that stands under its name plus a suffix.
    return QDir(scratch_.path())
        .entryList({"vlmmain.exe*", "Lexomir.exe*", "setup.exe*"},
                   QDir::Files | QDir::Hidden | QDir::System);
  }

  // Members are destroyed in reverse order, so the procedure goes before the view it was given.
  QString program_;
  QString own_;
  DownloadLimits limits_ = kPackageDownloadLimits;
  RecordingView view_;
  std::unique_ptr<UpdateProcedure> procedure_;
};

TEST_F(UpdateProcedureTest, UpdateUnpacksOverTheProgramFolderAndRestartsTheProduct) {
  // The new velmora is a recording script too and writes to the same record, so the restart can be
  // seen after the old one is replaced.
  ServePackage(
      "vlm", "updater",
      {{"velmora", RecordingProgram(scratch_.file("restarted"))}, {"ui/new.png", "picture"}});
  StartServer();
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed);

  // Compared whole and in order, so a status line added, lost or moved fails here.
  EXPECT_EQ(view_.statusLines, QStringList({kDownloadStarting, kNoCache, kDownloading,
                                            kTransferDone, kDownloadComplete, kDownloadsEnded,
                                            kUpdating, "更新已經完成! 將重新啟動Velmora 程式"}));
  EXPECT_EQ(view_.boxes, QStringList({"軟體更新|更新已經完成! 將重新啟動Velmora 程式"}));
  // The view starts at -1, so 100 also shows that progress was reported.
  EXPECT_EQ(view_.lastPercent, 100);
  EXPECT_EQ(ReadFile(JoinPath(program_, "ui/new.png")), "picture");
  EXPECT_EQ(Restarted(), QStringList({"0"})) << "started again with no arguments";
  EXPECT_EQ(PackagesLeft(), QStringList()) << "the package is deleted";
}

TEST_F(UpdateProcedureTest, CloudProgramIsStartedInsteadOfTheDesktopOne) {
  // SetUp has already installed velmora, so both programs stand in the folder, each with its own
  // record. The package holds neither, so the choice rests on what was installed before.
  InstallProgram("velmoracloud", "cloud");
  ServePackage("vlm", "updater", {{"readme", "new"}});
  StartServer();
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed);
  EXPECT_EQ(Restarted("cloud"), QStringList({"0"}));
  EXPECT_FALSE(QFile::exists(scratch_.file("restarted")));
}

TEST_F(UpdateProcedureTest, EngineUpdateUnpacksIntoTheEngineFolderWithoutRestart) {
  // The lxm prefix sends the files to Lexomir in the base folder, although setup.txt still names
  // the program folder.
  ServePackage("lxm", "updater", {{"lexomir2", "engine"}, {"data/err4list.mdb", "catalogue"}});
  StartServer();
  EXPECT_EQ(Run({"lxm_updater", host()}), UpdateEnd::Installed);
  EXPECT_EQ(ReadFile(scratch_.file("Lexomir/data/err4list.mdb")), "catalogue");
  EXPECT_EQ(view_.boxes, QStringList({"軟體更新|引擎已經完成更新!"}));
  EXPECT_FALSE(QFile::exists(JoinPath(program_, "lexomir2")));
  EXPECT_EQ(PackagesLeft(), QStringList());
  EXPECT_FALSE(QFile::exists(scratch_.file("restarted")));
}

TEST_F(UpdateProcedureTest, ReinstallReplacesThePreviousInstallation) {
  // The first run plants old-only. An update keeps files its package does not hold, so only a real
  // removal in the second run can make it vanish.
  ServePackage("vlm", "updater", {{"old-only", "v1"}});
  StartServer();
  ASSERT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed);
  ASSERT_TRUE(Restarted());
  // Otherwise Restarted would find the first run's record and pass without a second start.
  QFile::remove(scratch_.file("restarted"));
  view_ = RecordingView();

  ServePackage("vlm", "installer", {{"velmora", RecordingProgram(scratch_.file("restarted"))}});
  EXPECT_EQ(Run({"vlm_reinstaller", host()}), UpdateEnd::Installed);
  EXPECT_FALSE(QFile::exists(JoinPath(program_, "old-only")));
  EXPECT_TRUE(view_.statusLines.contains("正在移除原Velmora 程式..."));
  // The download display ends before the window is parked, and the window is back before the first
  // box, which tells of the removal.
  EXPECT_EQ(view_.events, QStringList({"begin", "end", "park", "back", "box", "box"}));
  EXPECT_EQ(view_.boxes.first(),
            "軟體更新|原Velmora 程式已移除!\r\n\r\n"
            "接下來將進行安裝程式, 請您跟隨安裝程式的指示進行安裝");
  EXPECT_EQ(Restarted(), QStringList({"0"}));
}

// The refusals show the same box; packageLeft is what tells a failed size check, which leaves the
// file, from a failed signature, which deletes it.
struct RefusedCase {
  const char* name;
  QByteArray served;  // empty: a signed package with another key
  bool packageLeft;   // a package too small stays where it is
};

TEST_F(UpdateProcedureTest, SmallOrWronglySignedPackageIsRefusedWithTheFailureBox) {
  StartServer();
  // A well-formed package signed by a second key pair, whose public half the run is never given.
  // Its bytes are read back here because the loop writes each case over the same served file.
  const QByteArray signedBody = [&] {
    ServePackage("vlm", "updater", {{"velmora", "evil"}}, NewSigningKeys().secretKey);
    return ReadFile(PackagePath("vlm", "updater"));
  }();
  // The limit is 100 * 1024 = 102,400 bytes, and the first two cases stand on either side of it.
  const std::vector<RefusedCase> cases = {
      {"102,399 bytes fail the size check", NoiseBytes(102399), true},
      {"102,400 unsigned bytes pass it, then fail the signature", NoiseBytes(102400), false},
      {"signed with another key", signedBody, false},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    view_ = RecordingView();
    WriteFile(PackagePath("vlm", "updater"), c.served);
    EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Refused);
    EXPECT_EQ(view_.boxes, QStringList({kBoxTitle + "|" + kFailureText}));
    EXPECT_EQ(PackagesLeft(), c.packageLeft ? QStringList({"vlmmain.exe"}) : QStringList());
    // The old script must still be there, byte for byte.
    EXPECT_EQ(ReadFile(JoinPath(program_, "velmora")),
              RecordingProgram(scratch_.file("restarted")));
    // The file left by the size case would otherwise be counted in the next one.
    QFile::remove(scratch_.file("vlmmain.exe"));
  }
}

// What passed the signature check is what is installed: a file put in the
// package's place after the check (as a second run's download of the same
// name would), or bytes written into the package file in place, are never
// unpacked.
TEST_F(UpdateProcedureTest, PackageChangedAfterTheCheckIsNotWhatIsInstalled) {
  ServePackage(
      "vlm", "updater",
      {{"velmora", RecordingProgram(scratch_.file("restarted"))}, {"ui/new.png", "signed"}});
  StartServer();
  const QString unsignedArchive = scratch_.file("unsigned.tgz");
  // A readable archive with the same entry name: if it were unpacked, ui/new.png would say
  // "unsigned" and the test would see it. The noise brings it above the size limit as well.
  ASSERT_TRUE(WriteArchive(unsignedArchive,
                           {{"ui/new.png", ArchiveEntry::Kind::File, "unsigned"},
                            {"filler.bin", ArchiveEntry::Kind::File, NoiseBytes(120 * 1024)}})
                  .ok);
  const QByteArray unsignedBytes = ReadFile(unsignedArchive);
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "written in place" : "put in its place");
    view_ = RecordingView();
    // Removed so that the check below needs this pass's unpack and cannot be met by the file of
    // the pass before.
    QFile::remove(JoinPath(program_, "ui/new.png"));
    int changed = 0;
    // The view calls this inside StatusLine, so the procedure stands still while the files are
    // changed.
    view_.onStatus = [&](const QString& line) {
      if (line != kUpdating) return;
      // The package may have another name by now, or none, so the files found are joined by the
      // plain name. A name listed twice is simply changed twice.
      const QStringList names = PackagesLeft() << "vlmmain.exe";
      for (const QString& name : names) {
        if (inPlace) {
          // ReadWrite does not truncate: the bytes go over the start of the same file, which any
          // handle already open on it would see. A name that is free gets a new file.
          QFile file(scratch_.file(name));
          changed += file.open(QIODevice::ReadWrite) && file.write(unsignedBytes) > 0;
        } else {
          // QFile::copy does not overwrite, so the old file must go first. The copy is a different
          // file, and a handle open on the old one still reads the signed bytes.
          QFile::remove(scratch_.file(name));
          changed += QFile::copy(unsignedArchive, scratch_.file(name));
        }
      }
    };
    EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed);
    // Without this the test could pass with no file changed.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(ReadFile(JoinPath(program_, "ui/new.png")), "signed");
    QFile::remove(scratch_.file("vlmmain.exe"));
  }
}

// A disk that fills after the unpack (the journal, the backup folder, a link
// of the swap) says so, leaves the folder as it was and starts the learner's
// program again.
TEST_F(UpdateProcedureTest, DiskFullAtAnyStepOfTheSwapShowsTheDiskFullBox) {
  // The added last line makes the new velmora differ from the old one, so a snapshot shows whether
  // it was swapped in.
  ServePackage("vlm", "updater",
               {{"velmora", RecordingProgram(scratch_.file("restarted")) + "# new\n"},
                {"ui/new.png", "new"}});
  StartServer();
  const auto before = FolderSnapshot(program_);
  const QByteArray noSpace = QByteArray::number(ENOSPC);
  // One failing call for each step: the journal, the backup folder and the link. With Linux's
  // ENOSPC of 28 the first value reads mkstemp:28:.update-journal.
  for (const QByteArray& call : {"mkstemp:" + noSpace + ":.update-journal",
                                 "mkdtemp:" + noSpace + ":update-replaced-", "linkat:" + noSpace}) {
    SCOPED_TRACE(call.toStdString());
    view_ = RecordingView();
    {
      // The inner block limits the failing call to the run, so the checks that follow work on an
      // ordinary disk.
      ScopedEnv failing("VM_TEST_FAIL_CALL", call);
      EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Refused);
    }
    EXPECT_EQ(view_.boxes, QStringList({kBoxTitle + "|" + kDiskFullText}));
    EXPECT_EQ(FolderSnapshot(program_), before);
    EXPECT_EQ(Restarted(), QStringList({"0"})) << "the program as it was starts again";
    // Each pass must wait for its own restart, not find the last one's record.
    QFile::remove(scratch_.file("restarted"));
    EXPECT_EQ(PackagesLeft(), QStringList());
    // The note is the box text on one line: CR LF becomes a space, runs of spaces shrink to one,
    // and a newline ends it, so "a\r\nb" is stored as "a b\n".
    EXPECT_EQ(ReadFile(JoinPath(own_, kUpdateFailureNoteName)),
              QString(kDiskFullText).replace("\r\n", " ").simplified().toUtf8() + "\n")
        << "the next start's offer says why";
  }
  // The same package installs once no call fails, and the success removes the note that the failed
  // runs left.
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed);
  EXPECT_FALSE(QFile::exists(JoinPath(own_, kUpdateFailureNoteName)));
}

// A package as packages were signed before they carried a version: the
// archive, then the signature over it, the product field and the marker.
QByteArray UnversionedPackage(const QByteArray& archive, const QByteArray& secretKey) {
  // Sixteen bytes: the product padded with zeros to eight, then the eight-byte marker. The
  // explicit length keeps the zeros, since a plain C string would end at the first one.
  const QByteArray tail = QByteArray("vlm\0\0\0\0\0", 8) + "VMPKSIG1";
  crypto_sign_state state;
  crypto_sign_init(&state);
  // The signature covers archive and tail as one message, though in the file it stands between
  // them. Feeding the parts in another order would give a signature that does not verify.
  for (const QByteArray& part : {archive, tail})
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(part.constData()),
                       static_cast<unsigned long long>(part.size()));
  QByteArray signature(crypto_sign_BYTES, '\0');
  // The null pointer means the length is not asked for; the buffer above already has the full
  // signature size that this call fills.
  crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                           reinterpret_cast<const unsigned char*>(secretKey.constData()));
  return archive + signature + tail;
}

// Never an older version over a newer one; the same version may come again.
TEST_F(UpdateProcedureTest, OlderSignedPackageIsRefusedAndTheSameVersionMayComeAgain) {
  StartServer();
  // The version is also the content of ui/new.png, so packages of different versions leave
  // different folders. The empty key selects the fixture's own.
  const auto serve = [&](const QString& version) {
    ServePackage("vlm", "updater", {{"ui/new.png", version.toUtf8()}}, {}, version);
  };
  serve("2.0.0.10");
  ASSERT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed);
  EXPECT_EQ(InstalledPackageVersion(program_), "2.0.0.10");
  const auto installed = FolderSnapshot(program_);
  QFile::remove(scratch_.file("restarted"));

  // An older version, and a package signed before versions were signed.
  serve("2.0.0.9");
  const QByteArray older = ReadFile(PackagePath("vlm", "updater"));
  // Cutting the trailer and the version block off the end leaves the bare archive, which is then
  // signed again in the older form.
  const QByteArray archive =
      older.left(older.size() - kPackageTrailerBytes - kPackageVersionBlockBytes);
  const QByteArray unversioned = UnversionedPackage(archive, keys_.secretKey);
  WriteFile(scratch_.file("unversioned.pkg"), unversioned);
  // Checked on its own first, so the refusal below can be put down to the missing version and not
  // to a bad signature.
  const PackageCheck check =
      VerifyPackage(scratch_.file("unversioned.pkg"), "vlm", keys_.publicKey);
  EXPECT_TRUE(check.ok && check.version.isEmpty()) << "genuinely signed, without a version";
  for (const QByteArray& served : {older, unversioned}) {
    WriteFile(PackagePath("vlm", "updater"), served);
    view_ = RecordingView();
    EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Refused);
    EXPECT_EQ(view_.boxes, QStringList({kBoxTitle + "|" + kFailureText}));
    EXPECT_EQ(FolderSnapshot(program_), installed);
    EXPECT_EQ(PackagesLeft(), QStringList());
  }

  serve("2.0.0.10");
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Installed)
      << "a reinstall of the same version";
}

// An install that runs out of disk space says so, and leaves the program
// folder as it was.
TEST_F(UpdateProcedureTest, DiskFullInstallSaysSoAndLeavesTheProgramFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "a small file system for the program folder needs root";
  const auto before = FolderSnapshot(program_);
  const QString small = scratch_.file("small");
  QDir().mkpath(small);
  // 192 KiB hold the small program, but not the 400 KiB of noise the package unpacks to.
  if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=192k,mode=0700") !=
      0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  const QString folder = JoinPath(small, "velmora");
  // The -a option keeps modes and times, so the copy can be compared with the snapshot taken of
  // the first folder.
  ASSERT_EQ(WaitForProcessExit(*StartProgram("/bin/cp", {"-a", program_, folder})), 0);
  WriteFile(JoinPath(own_, "setup.txt"), QFile::encodeName(folder) + "\r\n");
  ServePackage("vlm", "updater", {{"velmora", "new"}, {"big.bin", NoiseBytes(400 * 1024)}});
  StartServer();
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Refused);
  EXPECT_EQ(view_.boxes, QStringList({kBoxTitle + "|" + kDiskFullText}));
  EXPECT_EQ(FolderSnapshot(folder), before);
  EXPECT_EQ(Restarted(), QStringList({"0"})) << "the program as it was starts again";
  ::umount2(QFile::encodeName(small).constData(), MNT_DETACH);
}

TEST_F(UpdateProcedureTest, FailedDownloadShowsTheErrorBoxAndEndsQuietly) {
  StartServer();  // serves no package: 404
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::DownloadFailed);
  // The download's own error is the only box; no general failure box follows it.
  EXPECT_EQ(
      view_.boxes,
      QStringList({"Error|Err Number: -2146697210\r\nThe Bad Thing Was:\r\nFile Not Found."}));
  EXPECT_EQ(view_.statusLines.mid(view_.statusLines.size() - 2),
            QStringList({kDownloadFailed, kDownloadsEnded}));
  EXPECT_EQ(PackagesLeft(), QStringList());
}

TEST_F(UpdateProcedureTest, CancelDuringTheDownloadEndsQuietly) {
  ServePackage("vlm", "updater", {{"velmora", "new"}});
  StartServer();
  // The cancel comes from inside the status call, while DownloadUpdate is still running.
  view_.onStatus = [this](const QString& line) {
    if (line == kDownloading) procedure_->EchoCancelRequest();
  };
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::DownloadFailed);
  // The first two lines, download starting and no cache, come before the cancel and are skipped.
  EXPECT_EQ(view_.statusLines.mid(2), QStringList({kDownloading, kCancelling, kCancelReceived,
                                                   kCancelled, kDownloadFailed, kDownloadsEnded}));
  EXPECT_TRUE(view_.boxes.isEmpty());
  EXPECT_TRUE(procedure_->DownloadCancelled());
  EXPECT_EQ(PackagesLeft(), QStringList());
  EXPECT_NE(ReadFile(JoinPath(program_, "velmora")), "new");
}

TEST_F(UpdateProcedureTest, HandOverFileOthersMayChangeStopsTheUpdateBeforeAnyDownload) {
  StartServer();
  SetMode(JoinPath(own_, "setup.txt"), 0666);
  EXPECT_EQ(Run({"vlm_updater", host()}), UpdateEnd::Refused);
  EXPECT_EQ(view_.boxes, QStringList({kBoxTitle + "|" + kFailureText}));
  // Not one request for the page shows that the refusal comes before the download.
  EXPECT_EQ(server_->ReceivedCount("updater.asp"), 0);
}

TEST_F(UpdateProcedureTest, ModeWordWithoutActionEndsThroughTheDownloadFailure) {
  StartServer();
  // The product is known but the word after the underscore names no action, so there is no address
  // to fetch: the run ends as a failed download, with no request and no box.
  EXPECT_EQ(Run({"vlm_other", host()}), UpdateEnd::DownloadFailed);
  EXPECT_TRUE(view_.boxes.isEmpty());
  EXPECT_EQ(server_->ReceivedCount(), 0);
}

}  // namespace
}  // namespace vm::test

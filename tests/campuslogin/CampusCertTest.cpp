/*
 * Writes a certificate file to disk, opens the login window and checks what it takes from it. The
 * lines of the file are server, login and password, the last either sealed or, in older files,
 * plain. A table covers how the window is filled, and two further tests cover files that must be
 * refused and the sealing of a plain password by a login.
 */
#include <unistd.h>

#include <QTemporaryDir>
#include <functional>

#include "account/CampusCert.h"
#include "platform/SecretBox.h"
#include "startup/AppState.h"
#include "startup/SetFileLines.h"
#include "tests/campuslogin/CampusLoginFixture.h"

namespace vm::test {
namespace {

// Shown in the server field when the file names no server.
const QString kNotYetKnown = QStringLiteral(u"* 尚未取得 *");
// Stands for the host of ACServerRoot in the expectations.
const QString kAcHost = "<ACServerRoot host>";
// Stands for the sealed form of kSecret in the files.
const QByteArray kSealed = "<sealed>";
const QString kSecret = "secret12";

struct CertCase {
  const char* name;
  bool fileExists;
  QByteArray file;
  QByteArray autoKeyinPw;
  QString server;
  QString login;
  QString password;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const CertCase& c, std::ostream* out) { *out << c.name; }

class RememberedCertTest : public CampusLoginTest,
                           public ::testing::WithParamInterface<CertCase> {};

TEST_P(RememberedCertTest, FillsTheWindowWithoutALookUp) {
  const CertCase& c = GetParam();
  QByteArray file = c.file;
  // The secret is sealed while the test runs, and the same bytes serve for the unchanged-file
  // check at the end.
  file.replace(kSealed, ProtectSecret(kSecret).value().toLatin1());
  if (c.fileExists) WriteCert(file);
  // This setting decides only whether the password is filled in: with "0" the server and login
  // still appear.
  WriteSetup("autoKeyinPw=" + c.autoKeyinPw + "\r\n");
  Open();

  EXPECT_EQ(serverShown(), c.server == kAcHost ? server_->HostPort() : c.server);
  EXPECT_EQ(box("txtLogin")->text(), c.login);
  EXPECT_EQ(box("txtPassword")->text(), c.password);
  // Filling the boxes from the file must not count as a change by the user, and opening the window
  // must leave the file byte for byte as it was.
  EXPECT_FALSE(window().Logic().LoginChangedFlag());
  EXPECT_EQ(CertBytes(), c.fileExists ? file : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RememberedCertTest,
    ::testing::Values(
        CertCase{"NoFile", false, "", "1", kNotYetKnown, "", ""},
        CertCase{"SealedPassword", true, "campus.example\r\nstudent01\r\n" + kSealed + "\r\n", "1",
                 "campus.example", "student01", kSecret},
        CertCase{"PasswordKeptButNotFilledIn", true,
                 "campus.example\r\nstudent01\r\n" + kSealed + "\r\n", "0", "campus.example",
                 "student01", ""},
        CertCase{"MakersDomainGivesTheAccountServer", true, "www.orvanta.com.tw\r\nstudent01\r\n",
                 "1", kAcHost, "student01", ""},
        CertCase{"OlderPlainPassword", true, "campus.example\r\nstudent01\r\nplain123\r\n", "1",
                 "campus.example", "student01", "plain123"},
        CertCase{"BlanksTrimmed", true, "  campus.example \r\n student01  \r\n", "1",
                 "campus.example", "student01", ""},
        CertCase{"OneLine", true, "campus.example", "1", "campus.example", "", ""},
        CertCase{"EmptyServerLineLeavesItUnknown", true, "\r\nstudent01\r\n", "1", kNotYetKnown,
                 "student01", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// vlqcert.set names the server the typed password goes to: a file that is
// not the learner's own plain file (another name of it kept elsewhere, a
// link, another user's file) is never read.
TEST_F(CampusLoginTest, ACertThatIsNotTheLearnersOwnIsNotRead) {
  QTemporaryDir elsewhere;
  // The POSIX calls below take file names as bytes in the local encoding.
  const QByteArray encoded = QFile::encodeName(certPath());
  const QByteArray other = QFile::encodeName(elsewhere.filePath("cert"));
  struct Case {
    const char* name;
    // Returns void because ASSERT_EQ can only be used in such a function.
    std::function<void()> plant;
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a second name kept elsewhere",
       [&] { ASSERT_EQ(::link(encoded.constData(), other.constData()), 0); }},
      {"a link",
       [&] {
         ASSERT_EQ(::rename(encoded.constData(), other.constData()), 0);
         ASSERT_EQ(::symlink(other.constData(), encoded.constData()), 0);
       }},
      {"another user's file", [&] { ASSERT_EQ(::chown(encoded.constData(), 65534, 65534), 0); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file away
    // Both names are cleared first, since link() and symlink() fail when the target name exists.
    // Removing a link deletes the link itself, not the file it points to.
    QFile::remove(certPath());
    QFile::remove(elsewhere.filePath("cert"));
    WriteCert("127.0.0.1:1\r\nthem\r\n");
    c.plant();
    EXPECT_FALSE(ReadCampusCert(certPath()));
  }
  // The window, which reads the file so, asks as for a first login.
  Open();
  // The window meets whatever the last executed case left: another user's file when run as root,
  // otherwise the symbolic link.
  EXPECT_EQ(serverShown(), kNotYetKnown);
  EXPECT_EQ(box("txtLogin")->text(), "");
}

TEST_F(CampusLoginTest, OlderPlainPasswordIsSealedAtTheNextLogin) {
  // The server line names the test server, so the login below can succeed with the remembered
  // values.
  WriteCert(server_->HostPort().toLatin1() + "\r\nstudent01\r\nplain123\r\n");
  Open();
  ClickButton(0);

  // The checks on the rewritten file only make sense after a successful login.
  ASSERT_TRUE(App().account.CloudLoginOk);
  EXPECT_FALSE(CertBytes().contains("plain123"));
  const QStringList lines = ReadSetFileLines(certPath());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(IsProtectedSecret(lines[2]));
  // The sealed text is opened again rather than compared, which shows that the password survived
  // the change of form.
  EXPECT_EQ(OpenCertPassword(lines[2]), "plain123");
}

}  // namespace
}  // namespace vm::test

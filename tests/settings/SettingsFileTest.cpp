#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/Cp950.h"
#include "startup/SettingsFile.h"
#include "tests/settings/SettingsScratch.h"

namespace vm {
namespace {

using test::ReadFile;
using test::WriteFile;

class SettingsFileTest : public test::SettingsScratch {
 protected:
  QString engineFile = scratch.file("Lexomir/registry.set");

  void SetUp() override { QDir().mkpath(scratch.file("Lexomir")); }
};

struct ReadCase {
  const char* name;
  QByteArray content;
  const char* key;
  QString expected;
};

TEST_F(SettingsFileTest, ReadFindsTheFirstExactKey) {
  const ReadCase cases[] = {
      {"blanks around key and value", "  NeedSync  =  N  \r\n", "NeedSync", "N"},
      {"key compared with case", "NeedSync=Y\r\n", "needsync", ""},
      {"key asked for is not trimmed", "NeedSync=Y\r\n", " NeedSync", ""},
      {"value split at the first =", "publisher=http://h/p?a=b&c=d\r\n", "publisher",
       "http://h/p?a=b&c=d"},
      {"first line of a key wins", "A=1\r\nA=2\r\n", "A", "1"},
      {"line without = is a key alone", "Orphan\r\nB=2\r\n", "Orphan", ""},
      {"key alone is trimmed and shadows later lines", " B \r\nB=2\r\n", "B", ""},
      {"missing key", "A=1\r\n", "B", ""},
      {"LF and lone CR end lines too", "A=1\nB=2\rC=3", "C", "3"},
      {"system code page", ToCp950(QString::fromUtf8("Name=中文字")), "Name",
       QString::fromUtf8("中文字")},
  };
  for (const ReadCase& c : cases) {
    WriteFile(setupFile, c.content);
    EXPECT_EQ(ReadWriteSetFile(setupFile, "R", c.key), c.expected) << c.name;
  }
}

// setup.set decides the account and the database owner: a file at its name
// that is not the learner's own plain file (another name of it kept
// elsewhere, a link, another user's file) reads as missing, and writing
// puts the learner's own file in its place without touching the other.
TEST_F(SettingsFileTest, FileThatIsNotTheLearnersOwnReadsAsMissing) {
  QTemporaryDir elsewhere;
  const QString other = elsewhere.filePath("setup.set");
  const QByteArray encoded = QFile::encodeName(setupFile);
  struct Case {
    const char* name;
    std::function<void()> plant;
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a second name kept elsewhere",
       [&] {
         WriteFile(setupFile, "Pno=99999999\r\n");
         ASSERT_EQ(::link(encoded.constData(), QFile::encodeName(other).constData()), 0);
       }},
      {"a link",
       [&] {
         WriteFile(other, "Pno=99999999\r\n");
         ASSERT_TRUE(QFile::link(other, setupFile));
       }},
      {"another user's file",
       [&] {
         WriteFile(setupFile, "Pno=99999999\r\n");
         ASSERT_EQ(::chown(encoded.constData(), 65534, 65534), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file away
    QFile::remove(setupFile);
    QFile::remove(other);
    c.plant();
    EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "Pno"), "");
    ReadWriteSetFile(setupFile, "W", "FontSize", "MIDDLE");
    EXPECT_EQ(ReadFile(setupFile), "FontSize=MIDDLE\r\n");
    if (QFile::exists(other)) EXPECT_EQ(ReadFile(other), "Pno=99999999\r\n");
  }
}

TEST_F(SettingsFileTest, MissingFileReadsEmptyAndWriteCreatesIt) {
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "Pno"), "");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "W", "Pno", "123"), "");
  EXPECT_EQ(ReadFile(setupFile), "Pno=123\r\n");
}

TEST_F(SettingsFileTest, WriteRewritesOnlyTheKeysLineAndDropsBlankLines) {
  WriteFile(setupFile,
            "Pno=1\r\n\r\n   \r\n  NeedSync  =  N  \r\nOrphan line\r\n=kept\r\n"
            "publisher = a?b=c\r\nNeedSync=later\r\n");
  ReadWriteSetFile(setupFile, "W", "NeedSync", "Y");
  EXPECT_EQ(ReadFile(setupFile),
            "Pno=1\r\nNeedSync=Y\r\nOrphan line\r\n=kept\r\npublisher = a?b=c\r\n"
            "NeedSync=later\r\n");
  ReadWriteSetFile(setupFile, "W", "FontSize", "BIG");
  EXPECT_EQ(ReadFile(setupFile),
            "Pno=1\r\nNeedSync=Y\r\nOrphan line\r\n=kept\r\npublisher = a?b=c\r\n"
            "NeedSync=later\r\nFontSize=BIG\r\n");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "publisher"), "a?b=c");
}

// Lines the writer does not change keep their bytes: a byte sequence the code
// page cannot decode, a line with an empty key, LF-only ends of other lines.
TEST_F(SettingsFileTest, WriteKeepsTheBytesOfEveryOtherLine) {
  const QByteArray odd =
      "Name=\x81\xff\xa4\r\n=x\r\nBig5=" + ToCp950(QString::fromUtf8("中文")) + "\r\n";
  WriteFile(setupFile, odd + "A=1\n");
  ReadWriteSetFile(setupFile, "W", "A", "2");
  EXPECT_EQ(ReadFile(setupFile), odd + "A=2\r\n");
}

// A key alone is trimmed like any key, so the value written for it is the
// one read back afterwards.
TEST_F(SettingsFileTest, KeyAloneWithBlanksIsTheKeysLine) {
  WriteFile(setupFile, " Pno \r\nFontSize=BIG\r\n");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "Pno"), "");
  ReadWriteSetFile(setupFile, "W", "Pno", "123");
  EXPECT_EQ(ReadFile(setupFile), "Pno=123\r\nFontSize=BIG\r\n");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "Pno"), "123");
}

TEST_F(SettingsFileTest, WriteKeepsEveryLineOfALongFile) {
  QByteArray content;
  for (int i = 1; i <= 150; ++i) content += "k" + QByteArray::number(i) + "=v\r\n";
  WriteFile(setupFile, content);
  ReadWriteSetFile(setupFile, "W", "k150", "changed");
  ReadWriteSetFile(setupFile, "W", "k151", "new");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "k150"), "changed");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "k101"), "v");
  EXPECT_EQ(ReadFile(setupFile).count("\r\n"), 151);
}

TEST_F(SettingsFileTest, WrittenLineEndsCannotAddALine) {
  ReadWriteSetFile(setupFile, "W", "A", "x\r\nInjected=1\n");
  ReadWriteSetFile(setupFile, "W", "B\r\nC", "2");
  EXPECT_EQ(ReadFile(setupFile), "A=xInjected=1\r\nBC=2\r\n");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "Injected"), "");
}

TEST_F(SettingsFileTest, OtherModesDoNothing) {
  WriteFile(setupFile, "A=1\r\n");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "r", "A"), "");
  EXPECT_EQ(ReadWriteSetFile(setupFile, "X", "A", "2"), "");
  EXPECT_EQ(ReadFile(setupFile), "A=1\r\n");
}

TEST_F(SettingsFileTest, WriteLeavesNoWorkFileBehind) {
  WriteFile(setupFile, "A=1\r\n");
  ReadWriteSetFile(setupFile, "W", "A", "2");
  EXPECT_EQ(QDir(scratch.file("velmora")).entryList(QDir::Files | QDir::Hidden),
            QStringList{"setup.set"});
}

TEST_F(SettingsFileTest, ExchangeFileAlwaysStartsWithItsHeader) {
  ReadWriteSetFile(engineFile, "W", "sentence", "Hi");
  EXPECT_EQ(ReadFile(engineFile), "**settings for Lexomir=\r\nsentence=Hi\r\n");
  ReadWriteSetFile(engineFile, "W", "errcode", "0");
  EXPECT_EQ(ReadFile(engineFile), "**settings for Lexomir=\r\nsentence=Hi\r\nerrcode=0\r\n");

  WriteFile(engineFile, "sentence=A\r\n**settings for Lexomir=\r\n");
  ReadWriteSetFile(engineFile, "W", "sentence", "B");
  EXPECT_EQ(ReadFile(engineFile),
            "**settings for Lexomir=\r\nsentence=B\r\n**settings for Lexomir=\r\n");
  // Other files never get the header.
  ReadWriteSetFile(setupFile, "W", "A", "1");
  EXPECT_EQ(ReadFile(setupFile), "A=1\r\n");
}

TEST_F(SettingsFileTest, PasswordIsStoredProtectedAndReadPlain) {
  ReadWriteSetFile(setupFile, "W", "userPW", "s3cret=pw");
  const QByteArray stored = ReadFile(setupFile);
  EXPECT_FALSE(stored.contains("s3cret")) << stored.constData();
  EXPECT_TRUE(stored.startsWith("userPW=")) << stored.constData();
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "userPW"), "s3cret=pw");

  ReadWriteSetFile(setupFile, "W", "userPW", "");
  EXPECT_EQ(ReadFile(setupFile), "userPW=\r\n");
}

TEST_F(SettingsFileTest, OldPlainPasswordIsReadAndProtectedAtTheNextWrite) {
  WriteFile(setupFile, "Pno=42\r\nuserPW=oldplain\r\n");
  const QString password = ReadWriteSetFile(setupFile, "R", "userPW");
  EXPECT_EQ(password, "oldplain");
  ReadWriteSetFile(setupFile, "W", "userPW", password);
  EXPECT_FALSE(ReadFile(setupFile).contains("oldplain"));
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "userPW"), "oldplain");
}

TEST_F(SettingsFileTest, PasswordSealedForAnotherUserReadsEmpty) {
  ReadWriteSetFile(setupFile, "W", "userPW", "mine");
  test::ScopedEnv otherUser("XDG_CONFIG_HOME", QFile::encodeName(scratch.file("other")));
  EXPECT_EQ(ReadWriteSetFile(setupFile, "R", "userPW"), "");
}

}  // namespace
}  // namespace vm

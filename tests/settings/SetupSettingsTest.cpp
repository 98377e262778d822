#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "startup/AppState.h"
#include "startup/SettingsFile.h"
#include "startup/SetupSettings.h"
#include "startup/SystemSettings.h"
#include "tests/settings/SettingsScratch.h"

namespace vm {
namespace {

using test::ReadFile;
using test::WriteFile;

class SetupSettingsTest : public test::SettingsScratch {
 protected:
  QStringList fetched;

  void SetUp() override {
    ResetAppState();
    App().env.SetupFilePath = setupFile;
    SetSystemSettingsFolder(scratch.file("etc"));
    SetServerSettingsFetcher([this](const QString& pno) { fetched << pno; });
  }
  void TearDown() override {
    SetServerSettingsFetcher(nullptr);
    SetSystemSettingsFolder(QString());
    ResetAppState();
  }
  QString stored(const char* key) { return ReadWriteSetFile(setupFile, "R", key); }
};

TEST_F(SetupSettingsTest, NewDataFolderGetsEveryDefaultWrittenAndUsed) {
  LoadSetupSettings();
  EXPECT_EQ(ReadFile(setupFile),
            "Pno=\r\nuserPW=\r\nFontSize=MIDDLE\r\nautoCleanHistory=1\r\nautoKeyinPw=1\r\n"
            "alwaysOnTop=1\r\ntransformValue=240\r\neduBackground=\r\nfeedbackErrData=0\r\n");
  const Account& a = App().account;
  EXPECT_EQ(a.UserPno, "");
  EXPECT_EQ(a.UserPassword, "");
  EXPECT_EQ(a.FontSize, "MIDDLE");
  EXPECT_EQ(a.InputFontSize, 12);
  EXPECT_EQ(a.autoCleanHistory, "1");
  EXPECT_EQ(a.autoKeyinPw, "1");
  EXPECT_EQ(a.alwaysOnTop, "1");
  EXPECT_EQ(a.transformValue, 240);
  EXPECT_EQ(a.eduBackground, "");
  EXPECT_EQ(a.feedbackErrData, "0");
  EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(SetupSettingsTest, OpacityIsRepairedOrKept) {
  const struct {
    const char* value;
    int used;
    const char* inFile;
  } cases[] = {
      {"90", 100, "100"},    {"0", 100, "100"},         {"abc", 240, "240"}, {"", 240, "240"},
      {"-5", 240, "240"},    {"12a", 100, "100"},       {"250", 250, "250"}, {"300", 300, "300"},
      {"255x", 255, "255x"}, {"99999", 32767, "99999"},
  };
  for (const auto& c : cases) {
    WriteFile(setupFile, QByteArray("transformValue=") + c.value + "\r\n");
    LoadSetupSettings();
    EXPECT_EQ(App().account.transformValue, c.used) << c.value;
    EXPECT_EQ(stored("transformValue"), c.inFile) << c.value;
  }
}

TEST_F(SetupSettingsTest, FontSizeAndSwitchesAreRepairedToTheValueUsed) {
  const struct {
    const char* fontSize;
    const char* fontUsed;
    int inputFont;
    const char* switchValue;
    const char* switchUsed;
  } cases[] = {
      {"BIG", "BIG", 15, "0", "0"},
      {"SMALL", "SMALL", 12, "1", "1"},
      {"big", "MIDDLE", 12, "yes", "1"},
      {"", "MIDDLE", 12, "", "1"},
  };
  for (const auto& c : cases) {
    WriteFile(setupFile, QByteArray("FontSize=") + c.fontSize + "\r\nautoCleanHistory=" +
                             c.switchValue + "\r\nalwaysOnTop=" + c.switchValue + "\r\n");
    LoadSetupSettings();
    const Account& a = App().account;
    EXPECT_EQ(a.FontSize, c.fontUsed) << c.fontSize;
    EXPECT_EQ(stored("FontSize"), c.fontUsed) << c.fontSize;
    EXPECT_EQ(a.InputFontSize, c.inputFont) << c.fontSize;
    for (const char* key : {"autoCleanHistory", "alwaysOnTop"})
      EXPECT_EQ(stored(key), c.switchUsed) << key << " " << c.switchValue;
    EXPECT_EQ(a.autoCleanHistory, c.switchUsed);
    EXPECT_EQ(a.alwaysOnTop, c.switchUsed);
  }
}

TEST_F(SetupSettingsTest, KnownAccountLoadsTheServersCopy) {
  WriteFile(setupFile, "Pno=A123\r\nFontSize=SMALL\r\n");
  SetServerSettingsFetcher([this](const QString& pno) {
    fetched << pno;
    ReadWriteSetFile(setupFile, "W", "FontSize", "BIG");
    ReadWriteSetFile(setupFile, "W", "eduBackground", "u1");
  });
  LoadSetupSettings();
  EXPECT_EQ(fetched, QStringList{"A123"});
  EXPECT_EQ(App().account.UserPno, "A123");
  EXPECT_EQ(App().account.FontSize, "BIG");
  EXPECT_EQ(App().account.eduBackground, "u1");
}

// Settings saved here that the server never confirmed are not read over by
// the server's copy: they are loaded, then sent; the mark goes only when the
// server confirmed them.
TEST_F(SetupSettingsTest, SettingsNotYetSentAreSentInsteadOfReadOver) {
  SetServerSettingsFetcher([this](const QString& pno) {
    fetched << pno;
    ReadWriteSetFile(setupFile, "W", "FontSize", "MIDDLE");
  });
  for (const bool serverConfirms : {false, true}) {
    SCOPED_TRACE(serverConfirms ? "confirmed" : "not confirmed");
    fetched.clear();
    WriteFile(setupFile, "Pno=A123\r\nFontSize=BIG\r\nSettingsNotSent=Y\r\n");
    QStringList sent;
    QString fontSent;
    SetServerSettingsSender([&](const QString& pno) {
      sent << pno;
      fontSent = App().account.FontSize;
      return serverConfirms;
    });
    LoadSetupSettings();
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_EQ(sent, QStringList{"A123"});
    EXPECT_EQ(fontSent, "BIG");
    EXPECT_EQ(App().account.FontSize, "BIG");
    EXPECT_EQ(stored("FontSize"), "BIG");
    EXPECT_EQ(stored("SettingsNotSent"), serverConfirms ? "N" : "Y");
  }
  SetServerSettingsSender(nullptr);
}

TEST_F(SetupSettingsTest, UnsetAccountFallsBackToTheSystemWideNumberOnly) {
  WriteFile(scratch.file("etc/Orvanta/Velmora.conf"), "Pno=\" 777 \"\nuserPW=notused\n");
  WriteFile(setupFile, "Pno=0\r\nuserPW=0\r\n");
  LoadSetupSettings();
  EXPECT_EQ(App().account.UserPno, "777");
  EXPECT_EQ(stored("Pno"), "777");
  EXPECT_EQ(fetched, QStringList{"777"});
  EXPECT_EQ(App().account.UserPassword, "");
  EXPECT_EQ(stored("userPW"), "");

  WriteFile(scratch.file("etc/Orvanta/Velmora.conf"), "Pno=0\n");
  WriteFile(setupFile, "Pno=\r\n");
  fetched.clear();
  LoadSetupSettings();
  EXPECT_EQ(App().account.UserPno, "");
  EXPECT_EQ(stored("Pno"), "");
  EXPECT_TRUE(fetched.isEmpty());
}

// The account given to this user alone (its own settings, as scripts/run.sh
// writes them) comes before the machine's, which every user reads.
TEST_F(SetupSettingsTest, UnsetAccountTakesTheUsersOwnNumberBeforeTheMachines) {
  const struct {
    const char* user;  // nullptr: no file of the user's
    const char* machine;
    const char* taken;
  } cases[] = {
      {"[General]\nPno=12345678\n", "Pno=777\n", "12345678"},
      {"[General]\nPno=12345678\n[Other]\nPno=5\n", nullptr, "12345678"},
      {nullptr, "Pno=777\n", "777"},
      {"[General]\nPno=0\n", "Pno=777\n", "777"},
      {"[General]\nFontSize=BIG\n", "Pno=777\n", "777"},
  };
  const QString userFile = scratch.file("config/Orvanta/Velmora.conf");
  const QString machineFile = scratch.file("etc/Orvanta/Velmora.conf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user ? c.user : "(none)");
    QFile::remove(userFile);
    QFile::remove(machineFile);
    if (c.user) WriteFile(userFile, c.user);
    if (c.machine) WriteFile(machineFile, c.machine);
    WriteFile(setupFile, "Pno=\r\n");
    fetched.clear();
    LoadSetupSettings();
    EXPECT_EQ(App().account.UserPno, c.taken);
    EXPECT_EQ(stored("Pno"), c.taken);
    EXPECT_EQ(fetched, QStringList{c.taken});
  }
}

TEST_F(SetupSettingsTest, StoredPasswordIsSealedAndKeptOutOfMemoryWithoutAutoKeyin) {
  WriteFile(setupFile, "Pno=9\r\nuserPW=plainpw\r\nautoKeyinPw=1\r\n");
  LoadSetupSettings();
  EXPECT_EQ(App().account.UserPassword, "plainpw");
  EXPECT_FALSE(ReadFile(setupFile).contains("plainpw"));

  ReadWriteSetFile(setupFile, "W", "autoKeyinPw", "0");
  LoadSetupSettings();
  EXPECT_EQ(App().account.UserPassword, "");
  EXPECT_EQ(stored("userPW"), "plainpw");
}

}  // namespace
}  // namespace vm

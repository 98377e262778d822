#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "platform/SecretBox.h"
#include "tests/settings/SettingsScratch.h"

namespace vm {
namespace {

using SecretBoxTest = test::SettingsScratch;

TEST_F(SecretBoxTest, ProtectedValueOpensToTheSecretUnderAPrivateKeyFile) {
  const QString secret = QString::fromUtf8("pässwörd 密碼");
  const QString sealed = ProtectSecret(secret).value();
  EXPECT_TRUE(IsProtectedSecret(sealed));
  EXPECT_FALSE(sealed.contains(secret));
  EXPECT_NE(ProtectSecret(secret).value(), sealed);  // a fresh nonce each time
  EXPECT_EQ(UnprotectSecret(sealed).value(), secret);

  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(scratch.file("config/velmora/secret.key")).constData(), &st),
            0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SecretBoxTest, PlainAndEmptyValuesPassUnchanged) {
  EXPECT_EQ(ProtectSecret("").value(), "");
  EXPECT_EQ(UnprotectSecret("").value(), "");
  EXPECT_EQ(UnprotectSecret("oldplain").value(), "oldplain");
}

TEST_F(SecretBoxTest, DamagedOrForeignValuesDoNotOpen) {
  const QString sealed = ProtectSecret("pw").value();
  QString tampered = sealed;
  const qsizetype middle = tampered.size() / 2;
  tampered[middle] = tampered[middle] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(UnprotectSecret(tampered).has_value());
  EXPECT_FALSE(UnprotectSecret(sealed.left(10)).has_value());
  EXPECT_FALSE(UnprotectSecret(sealed + "!!").has_value());

  test::ScopedEnv otherUser("XDG_CONFIG_HOME", QFile::encodeName(scratch.file("other")));
  EXPECT_FALSE(UnprotectSecret(sealed).has_value());
}

}  // namespace
}  // namespace vm

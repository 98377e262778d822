#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>

#include "tests/support/ScratchFolder.h"

namespace vm::test {

// A scratch base folder holding the data folder "velmora", with a config
// folder of its own so that the password key is the test's.
class SettingsScratch : public ::testing::Test {
 protected:
  SettingsScratch() { QDir().mkpath(scratch.file("velmora")); }

  ScratchFolder scratch;
  ScopedEnv config{"XDG_CONFIG_HOME", QFile::encodeName(scratch.file("config"))};
  QString setupFile = scratch.file("velmora/setup.set");
};

}  // namespace vm::test

#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>

#include "tests/support/ScratchFolder.h"

namespace vm::test {

// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    const char* old = std::getenv(name);
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv(name, value.constData(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_, old_.constData(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray old_;
  bool hadOld_ = false;
};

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

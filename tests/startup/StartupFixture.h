#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Files.h"
#include "startup/AppState.h"
#include "startup/Prompts.h"
#include "startup/SetupSettings.h"
#include "tests/support/ScratchFolder.h"

// Readable failures: texts print as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vm::test {

// A fresh base folder (TMP) and a program folder laid out as installed: the
// build's archives under giz/, and whatever a test adds (debug.ini, updater).
// Message boxes are answered by a scripted host.
class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    SetPromptHost(&prompts_);
    QDir().mkpath(ProgramFile("giz"));
    for (const char* archive : {"vlmdata.giz", "Lexomir.giz"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_GIZ_DIR "/") + archive,
                              ProgramFile(QStringLiteral("giz/") + archive)));
    App().env.ProgramFolder = program_.path();
  }
  void TearDown() override {
    SetPromptHost(nullptr);
    SetServerSettingsFetcher({});
    SetServerSettingsSender({});
    ResetAppState();
  }

  QString ProgramFile(const QString& relative) const { return program_.filePath(relative); }
  QString BaseFile(const QString& relative) const { return scratch_.file(relative); }

  // debug.ini lines as the developer writes them (CR LF).
  void WriteDebugIni(const QStringList& lines) {
    WriteFile(ProgramFile("debug.ini"), (lines.join("\r\n") + "\r\n").toUtf8());
  }

  // An updater program in the program folder with its version file.
  void InstallUpdater(const QString& version, const QString& name = "updater") {
    WriteFile(ProgramFile(name), "#!/bin/sh\n");
    QFile::setPermissions(ProgramFile(name),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(ProgramFile(name + ".version"), (version + "\r\n").toUtf8());
  }

  ScratchFolder scratch_;
  QTemporaryDir program_{QDir::tempPath() + "/velmora-程式-XXXXXX"};
  ScriptedPrompts prompts_;
};

}  // namespace vm::test

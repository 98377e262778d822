#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Archive.h"
#include "platform/Files.h"
#include "standins/server/LocalServer.h"
#include "tests/support/ScratchFolder.h"
#include "updater/PackageMaker.h"
#include "updater/PackageSignature.h"
#include "updater/UpdateView.h"

namespace vm::test {

// Mode bits of a path (without following a link).
inline void SetMode(const QString& path, int mode) {
  ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode));
}

// Files of a folder as name -> bytes; a file that begins "#!" or is an ELF
// file is a program.
using FolderFiles = QMap<QString, QByteArray>;

inline void WriteFiles(const QString& folder, const FolderFiles& files) {
  for (auto it = files.begin(); it != files.end(); ++it) {
    const QString path = JoinPath(folder, it.key());
    WriteFile(path, *it);
    if (it->startsWith("#!") || it->startsWith("\x7f"
                                               "ELF"))
      SetMode(path, 0755);
  }
}

// Bytes that do not compress, so a package of them keeps its size.
inline QByteArray NoiseBytes(int size, quint32 seed = 1) {
  QByteArray bytes(size, '\0');
  quint32 x = seed * 2654435761u + 1;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x);
  }
  return bytes;
}

// A scratch base folder (TMP), a signing key pair and a local server that
// serves the packages of its own update folder.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keys_ = NewSigningKeys();
    ASSERT_EQ(keys_.publicKey.size(), 32);
    updates_ = scratch_.file("server-updates");
    QDir().mkpath(updates_);
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  void StartServer() {
    standin::ServerSettings settings;
    settings.updateFolder = updates_;
    server_ = std::make_unique<standin::LocalServer>(settings);
    ASSERT_TRUE(server_->Start(0));
  }

  // A signed package of `files` (plus a filler file so the package passes
  // the size check) served as <prefix>-<act>.pkg, signed as `version`.
  void ServePackage(const QString& prefix, const QString& act, const FolderFiles& files,
                    const QByteArray& secretKey = {}, const QString& version = "2.0.0.1") {
    const QString source = scratch_.file("package-source-" + prefix + act);
    QDir(source).removeRecursively();
    WriteFiles(source, files);
    WriteFile(JoinPath(source, "filler.bin"), NoiseBytes(120 * 1024));
    QString error;
    ASSERT_TRUE(MakeFolderPackage(source, {}, prefix, version,
                                  secretKey.isEmpty() ? keys_.secretKey : secretKey,
                                  PackagePath(prefix, act), &error))
        << error.toStdString();
  }

  QString PackagePath(const QString& prefix, const QString& act) const {
    return JoinPath(updates_, prefix + "-" + act + ".pkg");
  }

  ScratchFolder scratch_;
  SigningKeys keys_;
  QString updates_;
  std::unique_ptr<standin::LocalServer> server_;
};

// The update window as the procedure sees it, recording what it was told.
class RecordingView : public UpdateView {
 public:
  void StatusLine(const QString& text) override {
    statusLines << text;
    if (onStatus) onStatus(text);
  }
  void BeginDownloadDisplay() override { events << "begin"; }
  void EndDownloadDisplay() override { events << "end"; }
  void ShowProgress(int percent, int) override { lastPercent = percent; }
  void ShowBox(const UpdateBox& box) override {
    boxes << box.title + "|" + box.text;
    events << "box";
  }
  void Park() override { events << "park"; }
  void ComeBackCentred() override { events << "back"; }

  QStringList statusLines;
  QStringList boxes;
  QStringList events;
  int lastPercent = -1;
  std::function<void(const QString&)> onStatus;  // lets a test act in the middle of a run
};

}  // namespace vm::test

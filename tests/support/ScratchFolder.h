#pragma once
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace vm::test {

// A private scratch folder that TMP points at for the life of the object, so
// that the program's base folder and everything under it is the test's own.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  QString path() const { return dir_.path(); }
  QString file(const QString& relative) const { return dir_.filePath(relative); }

 private:
  QTemporaryDir dir_;
  QByteArray oldTmp_;
  bool hadTmp_ = false;
};

// Writes bytes to a file, creating its folders.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Everything under a folder, hidden entries included, as relative path ->
// kind, permission bits and contents (a link's target), without following
// links: two equal snapshots mean the folder is byte for byte the same.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

}  // namespace vm::test

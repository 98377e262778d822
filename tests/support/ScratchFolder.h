#pragma once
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

}  // namespace vm::test

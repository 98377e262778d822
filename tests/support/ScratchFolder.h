#pragma once
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace vm::test {

// Sets an environment variable for the life of the object, then puts back
// what was there (or unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray old_;
  bool hadOld_ = false;
};

// A private scratch folder that TMP points at for the life of the object, so
// that the program's base folder and everything under it is the test's own;
// the user's runtime and configuration folders (XDG_RUNTIME_DIR and
// XDG_CONFIG_HOME, where the per-user instance locks live) are private
// folders of their own, so that test programs running side by side never
// meet there.
class ScratchFolder {
 public:
  ScratchFolder();
  QString path() const { return dir_.path(); }
  QString file(const QString& relative) const { return dir_.filePath(relative); }
  QString runtimeFolder() const { return runtime_.path(); }

 private:
  QTemporaryDir dir_;
  QTemporaryDir runtime_;
  QTemporaryDir config_;
  ScopedEnv tmp_;
  ScopedEnv runtimeVariable_;
  ScopedEnv configVariable_;
};

// Writes bytes to a file, creating its folders.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Everything under a folder, hidden entries included, as relative path ->
// kind, permission bits and contents (a link's target), without following
// links: two equal snapshots mean the folder is byte for byte the same.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

}  // namespace vm::test

/*
 * Gives fuzz targets their file scratch space, raw byte input and output, a comparable listing of
 * a folder tree, and a property check. Named folders all sit under one temporary folder per
 * process, and a property that fails aborts, which a fuzzer reports as a crash.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace vm::fuzz {

QString ScratchFolder() {
  // scripts/fuzz.sh names a folder in memory (the writers sync every file they
  // write) and removes it after the run, also after a crash.
  const QString parent = qEnvironmentVariable("VELMORA_FUZZ_SCRATCH", QDir::tempPath());
  // Created on the first call and kept until normal exit, so later changes to the variable have no
  // effect; an abort skips its removal.
  static QTemporaryDir folder(parent + "/velmora-fuzz-XXXXXX");
  return folder.path();
}

QString FreshFolder(const QString& name) {
  QDir folder(ScratchFolder() + "/" + name);
  // A name used for an earlier input starts empty again.
  folder.removeRecursively();
  QDir().mkpath(folder.path());
  QFile::setPermissions(folder.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder.path();
}

QStringList TreeOf(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  const QDir root(folder);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    const char* kind = "?";
    // lstat does not follow links, so a link to a folder is listed as "link".
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
      kind = S_ISLNK(st.st_mode) ? "link" : S_ISDIR(st.st_mode) ? "folder" : "file";
    entries << root.relativeFilePath(path) + " " + kind;
  }
  // The iterator promises no order; sorting lets equal trees give equal lists.
  entries.sort();
  return entries;
}

QByteArray InputBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // An unreadable file and an empty one both give empty bytes.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", property);
  std::abort();
}

}  // namespace vm::fuzz

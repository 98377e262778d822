#include "startup/SetFileLines.h"

#include "platform/Cp950.h"
#include "platform/Files.h"

namespace vm {

QList<QByteArray> ReadSetFileByteLines(const QString& path) {
  // A file that another user put there (or reads through a second name) is
  // not the learner's settings: it reads as missing.
  if (!IsOwnPlainFile(path, true)) return {};
  auto bytes = ReadFileBytes(path);
  if (!bytes || bytes->isEmpty()) return {};
  QByteArray text = *bytes;
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  QList<QByteArray> lines = text.split('\n');
  if (text.endsWith('\n')) lines.removeLast();  // the last line's end, not a line
  return lines;
}

QStringList ReadSetFileLines(const QString& path) {
  QStringList lines;
  for (const QByteArray& line : ReadSetFileByteLines(path)) lines << FromCp950(line);
  return lines;
}

QByteArray EncodeSetFileLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += ToCp950(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace vm

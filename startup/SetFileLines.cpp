#include "startup/SetFileLines.h"

#include "platform/Cp950.h"
#include "platform/Files.h"

namespace vm {

QStringList ReadSetFileLines(const QString& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes || bytes->isEmpty()) return {};
  QString text = FromCp950(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  QStringList lines = text.split(QChar('\n'));
  if (text.endsWith(QChar('\n'))) lines.removeLast();  // the last line's end, not a line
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

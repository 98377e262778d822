#include "account/DownloadLog.h"

#include <QFile>
#include <QStringList>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/AppState.h"

namespace vm {
namespace {

// Written in place and never synced: the log is rewritten for every page of a
// download, and a log cut short by a crash costs nothing.
void writeLog(const QByteArray& bytes, QIODevice::OpenMode mode) {
  const QString path = DownloadLogPath();
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return;
  file.write(bytes);
}

}  // namespace

QString DownloadLogPath() {
  const QString& folder = App().env.ProgramFolder;
  return folder.isEmpty() ? QString() : JoinPath(folder, "debug.log");
}

void WriteDownloadLog(const QString& tableName, const QString& reply) {
  const QString rule = "'" + QString(41, QChar('='));
  const QStringList lines{rule, QStringLiteral("' 呼叫下載 ") + tableName + QStringLiteral(" 程序"),
                          rule, reply, rule};
  writeLog(ToCp950(lines.join("\r\n") + "\r\n"), QIODevice::WriteOnly | QIODevice::Truncate);
}

void AppendDownloadLogLine(const QString& line) {
  writeLog(ToCp950("' " + line + "\r\n"), QIODevice::WriteOnly | QIODevice::Append);
}

}  // namespace vm

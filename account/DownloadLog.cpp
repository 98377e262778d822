#include "account/DownloadLog.h"

#include <QStringList>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/AppState.h"

namespace vm {
namespace {

// Written in place and never synced: the log is rewritten for every page of a
// download, and a log cut short by a crash costs nothing.
void writeLog(const QByteArray& bytes, bool append) {
  const QString path = DownloadLogPath();
  if (!path.isEmpty()) WriteOwnFile(path, bytes, append);
}

}  // namespace

QString DownloadLogPath() {
  const Environment& env = App().env;
  if (env.BaseFolder.isEmpty()) return QString();
  return JoinPath(JoinPath(env.BaseFolder, env.DataFolderName), QStringLiteral("debug.log"));
}

void WriteDownloadLog(const QString& tableName, const QString& reply) {
  const QString rule = "'" + QString(41, QChar('='));
  const QStringList lines{rule, QStringLiteral("' 呼叫下載 ") + tableName + QStringLiteral(" 程序"),
                          rule, reply, rule};
  writeLog(ToCp950(lines.join("\r\n") + "\r\n"), false);
}

void AppendDownloadLogLine(const QString& line) { writeLog(ToCp950("' " + line + "\r\n"), true); }

}  // namespace vm

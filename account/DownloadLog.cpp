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

// The lines noted at this start, by the log they were noted in.
QList<std::pair<QString, QString>>& notedLines() {
  static QList<std::pair<QString, QString>> lines;
  return lines;
}

QString logLine(const QString& line) {
  return QStringLiteral("' ") + line + QStringLiteral("\r\n");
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
  QString notes;
  const QString path = DownloadLogPath();
  for (const auto& [log, line] : notedLines())
    if (log == path) notes += logLine(line);
  writeLog(ToCp950(notes + lines.join("\r\n") + "\r\n"), false);
}

void AppendDownloadLogLine(const QString& line) { writeLog(ToCp950(logLine(line)), true); }

void NoteInDownloadLog(const QString& line) {
  notedLines().append({DownloadLogPath(), line});
  AppendDownloadLogLine(line);
}

}  // namespace vm

#include "account/DownloadLog.h"

#include <QStringList>

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/AppState.h"

namespace vm {

QString DownloadLogPath() {
  const QString& folder = App().env.ProgramFolder;
  return folder.isEmpty() ? QString() : JoinPath(folder, "debug.log");
}

void WriteDownloadLog(const QString& tableName, const QString& reply) {
  const QString path = DownloadLogPath();
  if (path.isEmpty()) return;
  const QString rule = "'" + QString(41, QChar('='));
  const QStringList lines{rule, QStringLiteral("' 呼叫下載 ") + tableName + QStringLiteral(" 程序"),
                          rule, reply, rule};
  WriteFileAtomic(path, ToCp950(lines.join("\r\n") + "\r\n"));
}

}  // namespace vm

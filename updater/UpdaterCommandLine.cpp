#include "updater/UpdaterCommandLine.h"

#include "platform/Files.h"
#include "updater/ProductRows.h"

namespace vm {
namespace {

// The prefix goes into the address and the file name as typed; one that could
// change the query or the folder (any character but an ASCII letter, digit,
// "_" or "-") names no package at all.
bool isPlainPrefix(const QString& prefix) {
  for (QChar c : prefix) {
    const char16_t u = c.unicode();
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       u == '_' || u == '-';
    if (!plain) return false;
  }
  return !prefix.isEmpty();
}

// The address and the local file of the package, by product and action.
void chooseDownload(UpdaterValues& values) {
  const QString prefix = values.Prefix();
  const QString mode = values.UpdateMode;
  QString act;
  QString file;
  if (!isPlainPrefix(prefix)) return;
  if (prefix == QLatin1String("lxm")) {
    act = QStringLiteral("updater");
    file = QStringLiteral("Lexomir.exe");
  } else if (mode.contains(QLatin1String("updater"))) {
    act = QStringLiteral("updater");
    file = prefix + QStringLiteral("main.exe");
  } else if (mode.contains(QLatin1String("reinstaller"))) {
    act = QStringLiteral("installer");
    file = prefix == QLatin1String("vlm") ? QStringLiteral("setup.exe")
                                          : prefix + QStringLiteral("_setup.exe");
  } else {
    return;
  }
  values.DownloadUrl = values.UpdateServerRoot + QStringLiteral("updater.asp?updater=") + prefix +
                       QStringLiteral("&act=") + act + QStringLiteral("&v=");
  values.DownloadFile = JoinPath(values.TempFolder, file);
}

}  // namespace

QString DefaultUpdateServerRoot() {
  return QStringLiteral("http://") + QStringLiteral(VELMORA_DEFAULT_UPDATE_HOST) + QChar('/');
}

QString GetUniqueStamp(const QDateTime& now) {
  const QDateTime epoch(QDate(2006, 1, 1), QTime(0, 0, 0), Qt::UTC);
  const QTime t = now.time();
  const QDateTime wall(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
  return QString::number(epoch.secsTo(wall)) + QStringLiteral("00001");
}

std::optional<UpdaterValues> ReadUpdaterCommandLine(const QStringList& arguments,
                                                    const QString& tempFolder,
                                                    const QDateTime& now) {
  bool empty = true;
  for (const QString& word : arguments) empty = empty && word.isEmpty();
  if (empty) return std::nullopt;

  UpdaterValues values;
  values.CommandArgs = arguments;
  values.UpdateMode = arguments.value(0);
  const QString host = arguments.value(1);
  values.UpdateServerRoot =
      host.isEmpty() ? DefaultUpdateServerRoot() : QStringLiteral("http://") + host + QChar('/');
  values.TempFolder = tempFolder;
  if (const ProductRow* row = FindProductRow(values.Prefix())) {
    values.ProductDisplayName = row->displayName;
    values.ProductMsiCode = row->msiCode;
  }
  chooseDownload(values);
  if (!values.DownloadUrl.isEmpty()) values.DownloadUrl += GetUniqueStamp(now);
  return values;
}

}  // namespace vm

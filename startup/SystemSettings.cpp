#include "startup/SystemSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include "platform/Files.h"

namespace vm {
namespace {

const QString kDefaultFolder = QStringLiteral("/etc/xdg");

QString& settingsFolder() {
  static QString folder = kDefaultFolder;
  return folder;
}

// "software/Orvanta/Velmora" -> <folder>/Orvanta/Velmora.conf
QString settingsFileOf(const QString& folder, const QString& keyPath) {
  QStringList parts =
      QString(keyPath).replace(QChar('\\'), QChar('/')).split(QChar('/'), Qt::SkipEmptyParts);
  if (parts.size() < 2) return QString();
  const QString organisation = parts[parts.size() - 2];
  const QString program = parts.last();
  if (organisation == QLatin1String("..") || program == QLatin1String("..")) return QString();
  return JoinPath(JoinPath(folder, organisation), program + ".conf");
}

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config.
QString userSettingsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString textValue(const QString& file, const QString& valueName) {
  if (file.isEmpty() || !FileExists(file)) return QString();
  QSettings settings(file, QSettings::IniFormat);
  const QVariant value = settings.value(valueName);
  if (value.typeId() != QMetaType::QString) return QString();
  const QString text = value.toString();
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.left(nul);
}

bool isUnset(const QString& value) {
  const QString trimmed = value.trimmed();
  return trimmed.isEmpty() || trimmed == QLatin1String("0");
}

}  // namespace

QString QueryRegistryValue(const QString& keyPath, const QString& valueName) {
  const QString own = textValue(settingsFileOf(userSettingsFolder(), keyPath), valueName);
  if (!isUnset(own)) return own;
  return textValue(settingsFileOf(settingsFolder(), keyPath), valueName);
}

void SetSystemSettingsFolder(const QString& folder) {
  settingsFolder() = folder.isEmpty() ? kDefaultFolder : folder;
}

}  // namespace vm

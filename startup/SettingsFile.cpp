#include "startup/SettingsFile.h"

#include <QFileInfo>
#include <vector>

#include "platform/Files.h"
#include "platform/SecretBox.h"
#include "startup/EngineSettings.h"
#include "startup/SetFileLines.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

struct Pair {
  QString key;
  QString value;
};

std::vector<Pair> parsePairs(const QStringList& lines) {
  std::vector<Pair> pairs;
  for (const QString& line : lines) {
    if (TrimBlanks(line).isEmpty()) continue;
    const qsizetype eq = line.indexOf(QChar('='));
    if (eq < 0)
      pairs.push_back({line, QString()});  // a key alone, kept as written
    else
      pairs.push_back({TrimBlanks(line.left(eq)), TrimBlanks(line.mid(eq + 1))});
  }
  return pairs;
}

Pair* findFirst(std::vector<Pair>& pairs, const QString& key) {
  for (Pair& p : pairs)
    if (p.key == key) return &p;
  return nullptr;
}

// A written key or value can never start a line of its own.
QString withoutLineEnds(QString text) {
  text.remove(QChar('\r'));
  text.remove(QChar('\n'));
  return text;
}

bool isPasswordOfSetupFile(const QString& filePath, const QString& key) {
  return key == QLatin1String("userPW") &&
         QFileInfo(filePath).fileName() == QLatin1String("setup.set");
}

QString readValue(const QString& filePath, const QString& key) {
  std::vector<Pair> pairs = parsePairs(ReadSetFileLines(filePath));
  const Pair* found = findFirst(pairs, key);
  if (!found) return QString();
  if (!isPasswordOfSetupFile(filePath, key)) return found->value;
  return UnprotectSecret(found->value).value_or(QString());
}

void writeValue(const QString& filePath, const QString& key, const QString& value) {
  const QString cleanKey = withoutLineEnds(key);
  QString cleanValue = withoutLineEnds(value);
  // The password is never stored in clear: when it cannot be sealed, nothing
  // is kept and the learner types it again.
  if (isPasswordOfSetupFile(filePath, cleanKey))
    cleanValue = ProtectSecret(cleanValue).value_or(QString());

  std::vector<Pair> pairs = parsePairs(ReadSetFileLines(filePath));
  Pair* found = findFirst(pairs, cleanKey);
  if (found) found->value = cleanValue;

  QStringList lines;
  if (filePath.contains(QLatin1String("registry.set")) &&
      (pairs.empty() || !pairs.front().key.contains(QLatin1String("settings for Lexomir"))))
    lines << kEngineSettingsHeader;
  for (const Pair& p : pairs)
    if (!p.key.isEmpty()) lines << p.key + QChar('=') + p.value;
  if (!found) lines << cleanKey + QChar('=') + cleanValue;
  WriteFileAtomic(
      filePath, EncodeSetFileLines(lines), 0600,
      IsEngineExchangeFile(filePath) ? FileDurability::Scratch : FileDurability::Durable);
}

}  // namespace

QString ReadWriteSetFile(const QString& filePath, const QString& mode, const QString& key,
                         const QString& value) {
  if (mode == QLatin1String("R")) return readValue(filePath, key);
  if (mode == QLatin1String("W")) writeValue(filePath, key, value);
  return QString();
}

}  // namespace vm

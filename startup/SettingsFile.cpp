#include "startup/SettingsFile.h"

#include <QFileInfo>
#include <vector>

#include "platform/Cp950.h"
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

// A line with "=" is split at its first "="; a line without one is a key
// alone. Keys and values are trimmed of blanks either way.
Pair parseLine(const QString& line) {
  const qsizetype eq = line.indexOf(QChar('='));
  if (eq < 0) return {TrimBlanks(line), QString()};
  return {TrimBlanks(line.left(eq)), TrimBlanks(line.mid(eq + 1))};
}

bool isBlankLine(const QString& line) { return TrimBlanks(line).isEmpty(); }

std::vector<Pair> parsePairs(const QStringList& lines) {
  std::vector<Pair> pairs;
  for (const QString& line : lines)
    if (!isBlankLine(line)) pairs.push_back(parseLine(line));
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

bool writeValue(const QString& filePath, const QString& key, const QString& value) {
  const QString cleanKey = withoutLineEnds(key);
  QString cleanValue = withoutLineEnds(value);
  // The password is never stored in clear: when it cannot be sealed, nothing
  // is kept and the learner types it again.
  if (isPasswordOfSetupFile(filePath, cleanKey))
    cleanValue = ProtectSecret(cleanValue).value_or(QString());

  // Only the key's own line is written anew; every other line keeps its
  // bytes as they are on disk (blank lines go), so a byte the code page
  // cannot decode, blanks around "=" or a line the reader skips survive.
  QList<QByteArray> lines;
  bool found = false;
  bool headerFirst = false;
  for (const QByteArray& bytes : ReadSetFileByteLines(filePath)) {
    const QString line = FromCp950(bytes);
    if (isBlankLine(line)) continue;
    const Pair pair = parseLine(line);
    if (lines.isEmpty()) headerFirst = pair.key.contains(QLatin1String("settings for Lexomir"));
    if (!found && pair.key == cleanKey) {
      lines << ToCp950(cleanKey + QChar('=') + cleanValue);
      found = true;
    } else {
      lines << bytes;
    }
  }
  if (!found) lines << ToCp950(cleanKey + QChar('=') + cleanValue);
  if (filePath.contains(QLatin1String("registry.set")) && !headerFirst)
    lines.prepend(ToCp950(kEngineSettingsHeader));
  return WriteFileAtomic(
      filePath, lines.join("\r\n") + "\r\n", 0600,
      IsEngineExchangeFile(filePath) ? FileDurability::Scratch : FileDurability::Durable);
}

}  // namespace

QString ReadWriteSetFile(const QString& filePath, const QString& mode, const QString& key,
                         const QString& value) {
  if (mode == QLatin1String("R")) return readValue(filePath, key);
  if (mode == QLatin1String("W")) writeValue(filePath, key, value);
  return QString();
}

bool WriteSetFileKey(const QString& filePath, const QString& key, const QString& value) {
  return writeValue(filePath, key, value);
}

}  // namespace vm

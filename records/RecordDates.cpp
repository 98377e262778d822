#include "records/RecordDates.h"

#include <QStringList>

#include "platform/Database.h"
#include "startup/RecordIds.h"

namespace vm {

std::optional<QDate> ParseRecordDate(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('/'));
  if (parts.size() != 3) return std::nullopt;
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // Digits only: no sign, no blank inside a part.
    if (parts[i].isEmpty() || parts[i].size() > 4) return std::nullopt;
    for (QChar c : parts[i])
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    numbers[i] = parts[i].toInt();
  }
  const QDate day(numbers[0], numbers[1], numbers[2]);
  if (!day.isValid()) return std::nullopt;
  return day;
}

QList<QDate> ParseDayList(const QString& dates) {
  QList<QDate> days;
  for (const QString& entry : dates.split(QLatin1Char('#')))
    if (const std::optional<QDate> day = ParseRecordDate(entry)) days.append(*day);
  return days;
}

QString JoinDayList(const QList<QDate>& days) {
  QStringList parts;
  for (const QDate& day : days) parts << FormatDate(day, QStringLiteral("/"));
  return parts.join(QLatin1Char('#'));
}

QString RecordDateOfStored(const QString& stored) {
  const QDate day = FromStoredDate(stored.trimmed());
  return day.isValid() ? FormatDate(day, QStringLiteral("/")) : stored.trimmed();
}

}  // namespace vm

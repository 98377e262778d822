/*
 * Converts dates to and from digit text by hand. Reading moves one position through the text,
 * number by number, and gives up at the first mismatch; writing joins numbers filled up with
 * leading zeros.
 */
#include "platform/DateText.h"

namespace vm {
namespace {

// Reads `least` to `most` ASCII digits from `at`; -1 when there are fewer.
int readNumber(QStringView text, qsizetype& at, int least, int most) {
  int value = 0;
  int digits = 0;
  // Stopping at `most` digits leaves any excess for the caller's next check: the year of
  // "20145-1-2" reads as 2014, then the '5' is not the separator.
  while (at < text.size() && digits < most) {
    const char16_t c = text[at].unicode();
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
    ++digits;
    ++at;
  }
  return digits < least ? -1 : value;
}

void appendNumber(QString& out, int value, int width) {
  QString digits = QString::number(value);
  while (digits.size() < width) digits.prepend(QLatin1Char('0'));
  out += digits;
}

}  // namespace

QDate ReadDateText(QStringView text, QChar separator, bool padded) {
  const int least = padded ? 2 : 1;
  qsizetype at = 0;
  const int year = readNumber(text, at, 4, 4);
  if (year < 0 || at >= text.size() || text[at] != separator) return QDate();
  ++at;
  const int month = readNumber(text, at, least, 2);
  if (month < 0 || at >= text.size() || text[at] != separator) return QDate();
  ++at;
  const int day = readNumber(text, at, least, 2);
  if (day < 0 || at != text.size()) return QDate();
  // Only digits and layout are checked up to here; QDate itself makes 2014-02-30 an invalid date.
  return QDate(year, month, day);
}

QString WriteDateText(const QDate& date, QChar separator, bool padded) {
  if (!date.isValid()) return QString();
  QString out;
  out.reserve(10);
  appendNumber(out, date.year(), 4);
  out += separator;
  appendNumber(out, date.month(), padded ? 2 : 1);
  out += separator;
  appendNumber(out, date.day(), padded ? 2 : 1);
  return out;
}

}  // namespace vm

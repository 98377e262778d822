/*
 * Turns values into text fit for HTML, script strings and number displays.
 */
#include "essay/ReportMarkup.h"

#include <QLocale>

namespace vm {

QString EscapeForHtml(const QString& text) {
  // The apostrophe comes last, or the ampersand of its entity would be escaped again.
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString EscapeForScriptString(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    const bool plain = c.isLetterOrNumber() && c.unicode() < 0x80;
    if (plain || c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-') ||
        c == QLatin1Char('_')) {
      escaped += c;
    } else {
      escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
  }
  return escaped;
}

QString GroupedNumber(qint64 count) {
  static const QLocale learnerLocale(QLocale::Chinese, QLocale::Taiwan);
  return learnerLocale.toString(count);
}

}  // namespace vm

#include "records/PageText.h"

#include <QLocale>

namespace vm {

QString HtmlText(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString ScriptQuotedText(const QString& text) {
  QString quoted;
  quoted.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool plain = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') ||
                       (u >= u'A' && u <= u'Z') || u == u'_' || u == u'-' || u == u'.' ||
                       u == u' ' || u >= 0x80;
    if (plain && u != 0x2028 && u != 0x2029)
      quoted += c;
    else
      quoted += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
  }
  return quoted;
}

QString GroupedCount(qint64 count) {
  // The locale's own separator, always shown: the C locale would leave it out.
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(count);
}

}  // namespace vm

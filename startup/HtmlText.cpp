/*
 * Escapes text for HTML and for script strings. The script functions share one loop and differ
 * only in the test that decides which characters stay readable.
 */
#include "startup/HtmlText.h"

namespace vm {
namespace {

bool isAsciiWordCharacter(char16_t u) {
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
         u == u'_' || u == u'-' || u == u'.';
}

template <typename KeepsCharacter>
QString scriptQuoted(const QString& text, KeepsCharacter keeps) {
  QString quoted;
  quoted.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (keeps(u))
      quoted += c;
    else
      quoted += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
  }
  return quoted;
}

}  // namespace

QString HtmlText(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString HtmlFieldValue(const QString& text) {
  // HtmlText must run first: it escapes "&" and would turn a finished "&#13;" into "&amp;#13;".
  return HtmlText(text)
      .replace(QLatin1Char('\r'), QStringLiteral("&#13;"))
      .replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
}

QString ScriptQuotedText(const QString& text) {
  return scriptQuoted(text, [](char16_t u) {
    return isAsciiWordCharacter(u) || u == u' ' || (u >= 0x80 && u != 0x2028 && u != 0x2029);
  });
}

QString ScriptQuotedAscii(const QString& text) { return scriptQuoted(text, isAsciiWordCharacter); }

QString GroupedCount(qint64 count, const QLocale& locale) {
  // The separator is always shown: the C locale would leave it out.
  QLocale grouping = locale;
  grouping.setNumberOptions(grouping.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouping.toString(count);
}

QLocale TaiwanLocale() {
  return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
}

}  // namespace vm

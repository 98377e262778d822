#include "essay/EssayPageText.h"

#include <QLocale>

namespace vm {

QString EssayPageText(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString EssayScriptText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                       (u >= u'0' && u <= u'9') || u == u'_' || u == u'-' || u == u'.';
    if (plain) {
      out += c;
    } else {
      out += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
    }
  }
  return out;
}

QString EssayGroupedNumber(qint64 count) {
  return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
      .toString(count);
}

QString HoverFontLink(const QString& base, const QString& text) {
  return "<font style='color:" + base +
         ";' onmouseover=\"javascript:this.style.color='#FFFF00';\"" +
         " onmouseout=\"javascript:this.style.color='" + base + "';\">" + text + "</font></a>";
}

}  // namespace vm

/*
 * Pairs each script that reads a page with the parser for its answer. A builder passes the id
 * through JsStringLiteral and hands it as an argument to an anonymous function; the script returns
 * its result as one JSON text, which the matching parser turns back into fields or a value.
 */
#include "startup/browser/PageScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vm {

QString JsStringLiteral(const QString& text) {
  // A JSON string is a valid JavaScript string literal; U+2028 and U+2029
  // end a line in older script engines and are escaped as well.
  QString literal =
      QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
  // The text was wrapped in an array to form a JSON document; cutting the outer brackets turns
  // ["a"] into "a", quotes included.
  literal = literal.mid(1, literal.size() - 2);
  literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
  literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
  // Keeps a "</script>" in the text from closing a script element around it; JavaScript reads
  // "<\/" as "</".
  literal.replace(QLatin1String("</"), QLatin1String("<\\/"));
  return literal;
}

QString ReadFieldsScript(const QString& idPrefix) {
  return QStringLiteral(
             "(function(prefix){var out=[];"
             "var list=document.getElementsByTagName('input');"
             "for(var i=0;i<list.length;i++){var e=list[i];"
             "if(!e.id||e.id.indexOf(prefix)!==0)continue;"
             "out.push({id:e.id,type:(e.type||'').toLowerCase(),value:String(e.value),"
             "checked:!!e.checked});}"
             "return JSON.stringify(out);})(%1)")
      .arg(JsStringLiteral(idPrefix));
}

QList<PageField> ParseFieldsAnswer(const QString& json) {
  QList<PageField> fields;
  // An answer that is not a JSON array gives an empty list.
  const QJsonArray list = QJsonDocument::fromJson(json.toUtf8()).array();
  for (const QJsonValue& item : list) {
    const QJsonObject o = item.toObject();
    fields.append({o.value("id").toString(), o.value("type").toString(),
                   o.value("value").toString(), o.value("checked").toBool()});
  }
  return fields;
}

QString ReadValueScript(const QString& id) {
  return QStringLiteral(
             "(function(id){var e=document.getElementById(id);"
             "if(!e)return JSON.stringify(null);"
             "var "
             "v=/^(INPUT|TEXTAREA|SELECT|OPTION|BUTTON)$/.test(e.tagName)?e.value:e.textContent;"
             "return JSON.stringify(String(v));})(%1)")
      .arg(JsStringLiteral(id));
}

std::optional<QString> ParseValueAnswer(const QString& json) {
  // The answer is a bare string or null, so brackets make it an array: "x" becomes ["x"].
  const QJsonDocument doc = QJsonDocument::fromJson("[" + json.toUtf8() + "]");
  const QJsonValue value = doc.array().at(0);
  // Null and unreadable answers both end here, while an empty value is still a string and comes
  // back as empty text.
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

}  // namespace vm

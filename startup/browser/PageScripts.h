#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace vm {

// Scripts that read the fields of a page shown in a browser control, and the
// reading of their answers. Each read is one script call that answers JSON.

// One input element of a page.
struct PageField {
  QString id;
  QString type;  // "checkbox", "hidden", "text", ...
  QString value;
  bool checked = false;
};

// The text as a JavaScript string literal (quoted and escaped), so that ids
// and values never change what a script does.
QString JsStringLiteral(const QString& text);

// A script that answers, as JSON, every input element whose id begins with
// `idPrefix`, in the order of the page.
QString ReadFieldsScript(const QString& idPrefix);
QList<PageField> ParseFieldsAnswer(const QString& json);

// A script that answers, as JSON, the value of the element with that id
// (the value of a form element, the text of any other element), or null when the page
// holds no such element.
QString ReadValueScript(const QString& id);
std::optional<QString> ParseValueAnswer(const QString& json);

}  // namespace vm

/*
 * Builds the page as a list of lines and joins them at the end, with the key and the caller's
 * fields written by the same helper.
 */
#include "startup/HiddenFormPage.h"

#include <QStringList>

#include "startup/AppState.h"
#include "startup/HtmlText.h"

namespace vm {
namespace {

QString hiddenField(const QString& name, const QString& value) {
  // The value stands in single quotes, so its apostrophes must be escaped; the name is written
  // unchanged and must hold none.
  return "<input type='HIDDEN' name='" + name + "' value='" + HtmlFieldValue(value) + "'>";
}

}  // namespace

QString BuildHiddenFormPage(const QString& serverPage, const FormFields& fields) {
  QStringList lines{
      "<html>",
      "<head>",
      "<meta http-equiv='Content-Language' content='zh-tw'>",
      "<meta http-equiv='Content-Type' content='text/html; charset=big5'>",
      "<title></title>",
      "</head>",
      "<body>",
      "<form name='frmPost' method='POST' action='" +
          HtmlFieldValue(App().env.ServerUrlRoot + serverPage) + "'>",
      hiddenField("key", ClientKey()),
  };
  for (const FormField& field : fields) lines << hiddenField(field.name, field.value);
  lines << "</body>"
        << "</html>";
  // The join puts CR LF only between lines, so the last one is added here.
  return lines.join("\r\n") + "\r\n";
}

}  // namespace vm

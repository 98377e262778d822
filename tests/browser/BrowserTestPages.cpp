/*
 * Puts a body between the header and footer text of GetHtmlFrame.
 */
#include "tests/browser/BrowserTestPages.h"

#include "startup/HtmlFrame.h"

namespace vm::test {

QString FramedPage(const QString& body) {
  return GetHtmlFrame("HEADER", "#FFFFFF") + "<body>" + body + GetHtmlFrame("FOOTER", "");
}

}  // namespace vm::test

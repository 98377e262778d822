#include "records/ListPage.h"

#include "startup/HtmlFrame.h"

namespace vm {

QString ListPageStart() {
  return GetHtmlFrame(QStringLiteral("HEADER"), QString()) +
         QStringLiteral(
             "<body scroll='auto'  ONDRAGSTART='window.event.returnValue=false' "
             "ONCONTEXTMENU='window.event.returnValue=false' "
             "onSelectStart='event.returnValue=false'>\r\n"
             "<table width='100%' border='0'>\r\n");
}

QString ListPageEnd() {
  return QStringLiteral("</table>\r\n") + GetHtmlFrame(QStringLiteral("FOOTER"), QString());
}

QString CheckBoxName(int n) { return QStringLiteral("chk%1").arg(n); }

}  // namespace vm

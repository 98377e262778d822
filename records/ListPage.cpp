#include "records/ListPage.h"

#include "startup/HtmlFrame.h"

namespace vm {

QString ListPageStart(const QString& head, const QString& tableAttributes) {
  return GetHtmlFrame(QStringLiteral("HEADER"), QString()) + head +
         QStringLiteral(
             "<body scroll='auto'  ONDRAGSTART='window.event.returnValue=false' "
             "ONCONTEXTMENU='window.event.returnValue=false' "
             "onSelectStart='event.returnValue=false'>\r\n"
             "<table width='100%' border='0'") +
         tableAttributes + QStringLiteral(">\r\n");
}

QString ListPageTableEnd() { return QStringLiteral("</table>\r\n"); }

QString ListPageFooter() { return GetHtmlFrame(QStringLiteral("FOOTER"), QString()); }

QString ListPageEnd() { return ListPageTableEnd() + ListPageFooter(); }

QString CheckBoxName(int n) { return QStringLiteral("chk%1").arg(n); }

}  // namespace vm

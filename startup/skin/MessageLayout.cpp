#include "startup/skin/MessageLayout.h"

namespace vm {

QString CancelCaption(const QString& id) {
  return id == "49" ? QStringLiteral(u"放棄") : QStringLiteral(u"取消");
}

QString ArrangeMessageText(const QString& text, const QString& detail) {
  QString shown = text;
  if (!detail.isEmpty()) shown += "\r\n" + detail;
  if (shown.size() >= 26 || shown.contains("\r\n")) return "\r\n" + shown;
  return "\r\n\r\n" + shown;
}

QList<PlacedButton> PlaceMessageButtons(const QString& buttons, double windowWidth,
                                        double buttonWidth) {
  auto pair = [&](const char* first, const char* second) {
    return QList<PlacedButton>{{first, windowWidth / 2 - buttonWidth - 100},
                               {second, windowWidth / 2 + 100}};
  };
  if (buttons == "OK_CANCEL") return pair("cmdOK", "cmdCancel");
  if (buttons == "YES_NO") return pair("cmdYes", "cmdNo");
  return {{"cmdOK", (windowWidth - buttonWidth) / 2}};
}

}  // namespace vm

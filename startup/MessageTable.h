#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

// The program's message table: every text its message box and wait box show,
// addressed by a message id (decimal digits, compared exactly as text, so
// "47" and "471" are different messages). Message ids and wait ids are two
// separate tables: a wait id is not a message id, and the reverse.

// Text of a message id for the message box; empty for an id without a row.
QString MessageText(const QString& id);

// Text of a wait id for the wait box; empty for an id without a row.
QString WaitText(const QString& id);

// Every message id and every wait id of the table, in table order.
QStringList MessageIds();
QStringList WaitIds();

// Title word of the message box for a caption kind ("0" to "4"); empty for
// any other kind.
QString MessageBoxTitle(const QString& captionKind);

// Title word of the wait box: "請稍候" for caption kind "0", empty otherwise.
QString ProgressBoxTitle(const QString& captionKind);

// What the program's callers pass with a message id. Where callers pass two
// forms (messages 14016, 15 and 31), this is the first one the table lists.
struct MessageUse {
  QString captionKind;  // "0" to "4"
  QString buttons;      // "OK", "OK_CANCEL" or "YES_NO"
  int icon = 0;         // 0 to 2
};

// The caller data of a message id; empty for an id without a row.
std::optional<MessageUse> MessageUseOf(const QString& id);

}  // namespace vm

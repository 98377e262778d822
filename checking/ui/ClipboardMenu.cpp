/*
 * Gives the input box its copy, cut and paste menu. The constructor ties each menu item to its
 * click method, and these work on the box's current selection at the moment of the click.
 */
#include "checking/ui/ClipboardMenu.h"

#include <QClipboard>
#include <QGuiApplication>

#include "checking/ui/InputBox.h"

namespace vm {
namespace {

// The shortcut is shown beside the caption; the menu is never the active
// window, so it does not run the command.
QAction* addItem(QMenu& menu, const char* name, const QString& caption, const QString& shortcut) {
  // Qt shows what follows the tab in the menu's shortcut column.
  QAction* item = menu.addAction(caption + QLatin1Char('\t') + shortcut);
  item->setObjectName(QLatin1String(name));
  return item;
}

}  // namespace

ClipboardMenu::ClipboardMenu(InputBox& box, QObject* parent) : QObject(parent), box_(box) {
  popup_.setObjectName("mnuTextPopup");
  connect(addItem(popup_, "mnuTextCopy", QStringLiteral("複製(&C)"), "Ctrl+C"), &QAction::triggered,
          this, &ClipboardMenu::mnuTextCopy_Click);
  connect(addItem(popup_, "mnuTextCut", QStringLiteral("剪下(&X)"), "Ctrl+X"), &QAction::triggered,
          this, &ClipboardMenu::mnuTextCut_Click);
  connect(addItem(popup_, "mnuTextPaste", QStringLiteral("貼上(&V)"), "Ctrl+V"),
          &QAction::triggered, this, &ClipboardMenu::mnuTextPaste_Click);
}

ClipboardMenu::~ClipboardMenu() = default;

void ClipboardMenu::Popup(const QPoint& globalPos) { popup_.popup(globalPos); }

void ClipboardMenu::mnuTextCopy_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  const QString selected = box_.SelText();
  if (!selected.isEmpty()) clipboard->setText(selected);
}

void ClipboardMenu::mnuTextCut_Click() {
  // Copy comes first, while the text is still selected. With nothing selected, Cut therefore
  // empties the clipboard too.
  mnuTextCopy_Click();
  QTextCursor cursor = box_.textCursor();
  cursor.removeSelectedText();
  // textCursor() hands out a copy, so the changed cursor has to be given back to the box.
  box_.setTextCursor(cursor);
}

void ClipboardMenu::mnuTextPaste_Click() {
  QTextCursor cursor = box_.textCursor();
  // Inserted straight into the document, so the box's onKeyPress filter does not see this text.
  cursor.insertText(QGuiApplication::clipboard()->text());
  box_.setTextCursor(cursor);
}

}  // namespace vm

#pragma once
#include <QDateTime>
#include <QStyledItemDelegate>

namespace vm {

// The program speaks Traditional Chinese, its toolkit too: the program's
// locale becomes zh_TW and the toolkit's own zh_TW translations (from the
// toolkit's translations folder) are installed, with the words that
// catalogue lacks (the type column of the file dialogs: "資料夾" for a
// folder), so the standard dialogs (the save dialog of an export) read in
// Chinese; their file lists show the modified dates in Chinese too. False
// when no translation could be loaded; the toolkit then keeps its English.
bool InstallToolkitTranslations();

// A file's modified time as the file dialogs show it: "2026/12/18 上午 9:35".
QString FileDateText(const QDateTime& time);

// Draws the modified-date column of a file dialog's list with FileDateText:
// the toolkit formats that column with the system's locale instead.
class FileDateDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text shown for a row of the dialog's file system model.
  QString DisplayedText(const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace vm

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/WaitUntil.h"
#include "startup/ui/ToolkitTranslations.h"
#include "tests/support/ScratchFolder.h"

namespace vm {
namespace {

// The export's save dialog, as the sentence list makes it: the toolkit's own
// dialog, which the program's locale puts into Traditional Chinese.
TEST(ToolkitTranslations, SaveDialogOfAnExportReadsInTraditionalChinese) {
  // The dialog keeps its history in the user's configuration folder: the
  // test's own, not the user's.
  const test::ScratchFolder scratch;
  ASSERT_TRUE(InstallToolkitTranslations());
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
  // "儲存(&S)": the button keeps its keyboard letter.
  EXPECT_TRUE(buttons->buttons().first()->text().startsWith(QString::fromUtf8("儲存")))
      << buttons->buttons().first()->text().toStdString();
  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_FALSE(labels.contains("File &name:")) << labels.join('|').toStdString();
}

// Its file list too: a folder's type and the modified dates read in Chinese.
TEST(ToolkitTranslations, SaveDialogListsAFolderWithChineseTypeAndDate) {
  ASSERT_TRUE(InstallToolkitTranslations());
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("exports"));
  const QString folder = dir.filePath("exports");
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(dir.path());
  dialog.show();
  auto* model = dialog.findChild<QFileSystemModel*>();
  auto* list = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(model, nullptr);
  ASSERT_NE(list, nullptr);
  QModelIndex row;
  ASSERT_TRUE(WaitUntil(
      [&] {
        row = model->index(folder);
        return row.isValid() && !model->data(row.siblingAtColumn(2)).toString().isEmpty();
      },
      20000));
  EXPECT_EQ(model->data(row.siblingAtColumn(2)).toString(), QString::fromUtf8("資料夾"));
  auto* dates = qobject_cast<FileDateDelegate*>(list->itemDelegateForColumn(3));
  ASSERT_NE(dates, nullptr);
  const QString shown = dates->DisplayedText(row.siblingAtColumn(3));
  const QDateTime modified = QFileInfo(folder).lastModified();
  EXPECT_EQ(shown, modified.toString("yyyy/M/d ") +
                       QString::fromUtf8(modified.time().hour() < 12 ? "上午 " : "下午 ") +
                       QString::number((modified.time().hour() + 11) % 12 + 1) +
                       modified.toString(":mm"));
}

// At its first opening the dialog's date column holds a whole date, as the
// list draws it, without cutting it short.
TEST(ToolkitTranslations, SaveDialogOpensWithTheDateColumnWideEnoughForTheDate) {
  ASSERT_TRUE(InstallToolkitTranslations());
  QTemporaryDir dir;
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(dir.path());
  dialog.show();
  auto* list = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(list, nullptr);
  // The widest date: a two-digit month, day and hour.
  const QString widest = FileDateText(QDateTime(QDate(2026, 12, 28), QTime(12, 44)));
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  EXPECT_GE(list->header()->sectionSize(3),
            list->fontMetrics().horizontalAdvance(widest) + 2 * margin);
}

}  // namespace
}  // namespace vm

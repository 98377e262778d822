#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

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

}  // namespace
}  // namespace vm

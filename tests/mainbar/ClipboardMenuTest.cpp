/*
 * Runs the copy, cut and paste entries of the input box's menu against Qt's clipboard and compares
 * the box and the clipboard after each. The clipboard outlives a row, so text, selection and
 * clipboard are all set anew before the action.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "checking/ui/ClipboardMenu.h"
#include "checking/ui/InputBox.h"
#include "tests/mainbar/MainBarFixture.h"

namespace vm::test {
namespace {

TEST(ClipboardMenuTest, CopyCutAndPasteActOnTheInputsSelectionAndTheClipboardsText) {
  InputBox box;
  ClipboardMenu menu(box);
  QClipboard* clipboard = QGuiApplication::clipboard();
  enum Action { Copy, Cut, Paste };
  struct Case {
    const char* what;
    Action action;
    int selStart, selLength;
    const char* clipboardBefore;  // nullptr: no text on the clipboard
    const char* textAfter;
    const char* clipboardAfter;
  };
  // In "He go home." start 3 with length 2 is "go"; length 3 takes the blank too, so the cut
  // leaves "He home.". Copy and cut without a selection still replace "old" with nothing.
  const Case cases[] = {
      {"copy", Copy, 3, 2, "old", "He go home.", "go"},
      {"copy without selection empties the clipboard", Copy, 3, 0, "old", "He go home.", ""},
      {"cut", Cut, 3, 3, "old", "He home.", "go "},
      {"cut without selection", Cut, 3, 0, "old", "He go home.", ""},
      {"paste over the selection", Paste, 3, 2, "went", "He went home.", "went"},
      {"paste at the caret", Paste, 0, 0, "So ", "So He go home.", "So "},
      {"paste without text deletes the selection", Paste, 2, 3, nullptr, "He home.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box.SetText("He go home.");
    box.SetSelection(c.selStart, c.selLength);
    // Without this, the row with nullptr would paste what the row before had left.
    clipboard->clear();
    if (c.clipboardBefore) clipboard->setText(c.clipboardBefore);
    switch (c.action) {
      case Copy:
        menu.mnuTextCopy_Click();
        break;
      case Cut:
        menu.mnuTextCut_Click();
        break;
      case Paste:
        menu.mnuTextPaste_Click();
        break;
    }
    EXPECT_EQ(box.Text(), c.textAfter);
    EXPECT_EQ(clipboard->text(), c.clipboardAfter);
  }
}

}  // namespace
}  // namespace vm::test

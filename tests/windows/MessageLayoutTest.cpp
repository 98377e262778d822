#include <gtest/gtest.h>

#include "startup/skin/MessageLayout.h"
#include "startup/skin/Twips.h"

namespace vm {
namespace {

TEST(MessageLayout, LeadingLineBreaksFollowLengthAndBreaks) {
  const QString text25(25, QChar(u'字'));
  const QString text26(26, QChar(u'字'));
  struct Case {
    QString text;
    QString detail;
    QString shown;
  };
  const Case cases[] = {
      {text25, "", "\r\n\r\n" + text25},
      {text26, "", "\r\n" + text26},
      {"ab\r\ncd", "", "\r\nab\r\ncd"},
      // The detail line brings a CR LF: one leading break.
      {"short", "detail", "\r\nshort\r\ndetail"},
      // An id without a row: only the breaks.
      {"", "", "\r\n\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArrangeMessageText(c.text, c.detail), c.shown) << c.text.size();
}

TEST(MessageLayout, CancelButtonReadsGiveUpOnlyForTheImportQuestion) {
  EXPECT_EQ(CancelCaption("49"), QStringLiteral(u"放棄"));
  EXPECT_EQ(CancelCaption("40"), QStringLiteral(u"取消"));
  EXPECT_EQ(CancelCaption("490"), QStringLiteral(u"取消"));
}

TEST(MessageLayout, ButtonsStandCentredAndAPair200TwipsApart) {
  struct Case {
    QString buttons;
    QList<PlacedButton> placed;
  };
  const Case cases[] = {
      {"OK", {{"cmdOK", 2482.5}}},
      {"OK_CANCEL", {{"cmdOK", 1715}, {"cmdCancel", 3250}}},
      {"YES_NO", {{"cmdYes", 1715}, {"cmdNo", 3250}}},
      {"MAYBE", {{"cmdOK", 2482.5}}},
  };
  for (const Case& c : cases) {
    QList<PlacedButton> placed = PlaceMessageButtons(c.buttons, 6300, 1335);
    ASSERT_EQ(placed.size(), c.placed.size()) << c.buttons.toStdString();
    for (qsizetype i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].name, c.placed[i].name);
      EXPECT_DOUBLE_EQ(placed[i].left, c.placed[i].left);
    }
  }
}

TEST(Twips, ConversionsAndPlaces) {
  EXPECT_EQ(PixelsFromTwips(kParkedLeftTwips), -1333);
  EXPECT_EQ(PixelsFromTwips(6300), 420);
  EXPECT_EQ(PixelsFromTwips(22), 1);  // rounded, not cut
  EXPECT_DOUBLE_EQ(TwipsFromPixels(420), 6300);
  TwipsPosition centred = CenteredPosition(15360, 11520, 6300, 2551);
  EXPECT_DOUBLE_EQ(centred.left, 4530);
  EXPECT_DOUBLE_EQ(centred.top, 4484.5);  // not rounded
  TwipsPosition box = MessageBoxPosition(15360, 11520, 6300, 2550);
  EXPECT_DOUBLE_EQ(box.left, 4530);
  EXPECT_DOUBLE_EQ(box.top, 2490);
}

TEST(Twips, HighlightMovesAndReentersFromTheLeft) {
  const int track = 5250, flash = 1215;
  struct Case {
    int left, next;
  };
  const Case cases[] = {{30, 230},     {5030, 5230},  {5049, 5249},
                        {5050, -1215}, {5230, -1215}, {-1215, -1015}};
  for (const Case& c : cases) EXPECT_EQ(NextFlashLeft(c.left, track, flash), c.next) << c.left;
}

}  // namespace
}  // namespace vm

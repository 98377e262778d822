/*
 * Draws the backgrounds, select boxes and buttons of the record windows with QPainter and lists
 * them by name. Sizes come from SentencesLayout.h, which also places the controls, so picture and
 * control positions must change together. The list pairs each name with a drawing function, and
 * the windows find a picture by that name.
 */
#include "records/ui/SentencesArt.h"

#include <QPainter>

#include "records/ui/SentencesLayout.h"

namespace vm {
namespace {

const QColor kPageFace(88, 88, 88);  // the dark page scheme's #585858

// A rounded dark window with its title on the strip at the top and an
// orange line under it. Shapes on magenta keep hard edges (no pink fringe).
QImage drawWindow(const QSize& size, const QString& title, const QRect& inset) {
  QImage image = BlankArt(size.width(), size.height());
  QPainter p(&image);
  PaintArtEdgedShape(p, QRectF(QPointF(0, 0), size), 10, 2, ArtDarkShade(0, size.height()));
  // With a title height of 40 the line fills rows 37 and 38, just above the strip's end, and stops
  // 12 pixels short of either side.
  p.fillRect(12, records::kTitleHeight - 3, size.width() - 24, 2, kArtOrange);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(kArtTitleText);
  p.setFont(ArtFont(kArtFacesChineseFirst, 17, true));
  p.drawText(QRect(16, 4, 240, records::kTitleHeight - 8), Qt::AlignLeft | Qt::AlignVCenter, title);
  // A null inset, as the export dialog passes, means no page area. Otherwise the edge colour shows
  // as a 2-pixel frame: 438 by 296 under the 434 by 292 face of kListPage.
  if (!inset.isNull()) {
    p.fillRect(inset.adjusted(-2, -2, 2, 2), kArtEdge);
    p.fillRect(inset, kPageFace);
  }
  return image;
}

QImage drawSentencesBackground() {
  return drawWindow(records::kListWindowSize, QStringLiteral(u"我的造句"), records::kListPage);
}
QImage drawDiaryBackground() {
  return drawWindow(records::kListWindowSize, QStringLiteral(u"造句日誌"), records::kListPage);
}
QImage drawBindSelectBackground() {
  return drawWindow(records::kBindSelectSize, QStringLiteral(u"輸出選項"), QRect());
}

// The select boxes' pictures: an empty box, or one with a tick.
QImage drawCheck(bool checked) {
  const int side = records::kCheckSide;
  QImage image = BlankArt(side, side, kArtDarkFace);
  QPainter p(&image);
  p.fillRect(1, 1, side - 2, side - 2, QColor(250, 250, 250));
  p.setPen(QColor(150, 156, 168));
  // A 1-pixel outline covers one pixel more than the width given, hence side - 3: for side 18 both
  // the fill and the outline span pixels 1 to 16.
  p.drawRect(1, 1, side - 3, side - 3);
  if (checked) {
    // Smoothing is fit for the tick because it lies on the opaque light face, not on magenta.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kArtOrange, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.5, 9.5), QPointF(7.5, 13), QPointF(14, 5)}));
  }
  return image;
}

struct ButtonLabel {
  const char* key;
  const char16_t* label;
};
const ButtonLabel kButtons[] = {
    {"export", u"輸出"},       {"delete", u"刪除"}, {"analyse", u"分析"},
    {"listdays", u"列出句子"}, {"ok", u"確定"},     {"cancel", u"取消"},
};

// A rounded button with its label: grey normally, orange under the mouse,
// darker orange and one pixel lower while pressed.
QImage drawButton(const QString& key, const QString& label, const QString& state) {
  const QSize size = records::ButtonSize(key);
  QImage image = BlankArt(size.width(), size.height());
  QPainter p(&image);
  const bool pressed = state == QLatin1String("on");
  // A state other than "off" and "on" gets the plain orange, which is how "over" is drawn.
  const QColor face = state == QLatin1String("off") ? QColor(96, 104, 120)
                      : pressed                     ? QColor(196, 110, 8)
                                                    : kArtOrange;
  PaintArtEdgedShape(p, QRectF(QPointF(0, 0), size), 6, 1, face);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::white);
  p.setFont(ArtFont(kArtFacesChineseFirst, 15, true));
  p.drawText(QRect(0, pressed ? 1 : 0, size.width(), size.height()), Qt::AlignCenter, label);
  return image;
}

}  // namespace

// Key "ok" in state "on" gives "records_button_ok_on". The picture list and the export dialog both
// build names here, so they cannot drift apart.
QString RecordButtonPictureName(const QString& key, const QString& state) {
  return QStringLiteral("records_button_%1_%2").arg(key, state);
}

const QList<ArtPicture>& SentencesArtPictures() {
  // Built once, at the first call; later calls return the same list.
  static const QList<ArtPicture> pictures = [] {
    QList<ArtPicture> list{
        {"sentences_background", "sentences_background.png", drawSentencesBackground},
        {"diary_background", "diary_background.png", drawDiaryBackground},
        {"bindselect_background", "bindselect_background.png", drawBindSelectBackground},
        {"records_check_off", "records_check_off.png", [] { return drawCheck(false); }},
        {"records_check_on", "records_check_on.png", [] { return drawCheck(true); }},
    };
    for (const ButtonLabel& button : kButtons) {
      const QString key = QString::fromLatin1(button.key);
      const QString label = QString::fromUtf16(button.label);
      // The lambdas capture key and label by value, so they stay valid after this pass of the loop
      // has ended.
      AppendArtButton(
          list, [key](const QString& state) { return RecordButtonPictureName(key, state); },
          [key, label](const QString& state) { return drawButton(key, label, state); });
    }
    return list;
  }();
  return pictures;
}

}  // namespace vm

#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

namespace vm {

// The kit for pictures drawn in code. Each group of windows keeps its own
// picture list (a drawing function per picture) in an art library that links
// vm_skin_art, and a tool of one line that the build runs to write the list
// into the program folder's ui/:
//
//   int main(int argc, char** argv) { return vm::ArtToolMain(argc, argv, MyArtPictures); }
//
// with vm_add_art_pictures(...) in the group's CMake file (startup/ui).

// Marks the parts of a picture that are cut away. Shapes drawn on it keep
// hard edges: antialiasing would blend them into magenta and leave a pink
// fringe once the magenta is gone.
inline const QColor kArtMagenta(255, 0, 255);

// The skin's shared colours: the accent strip under titles, and the dark
// face of title strips and bars with the lighter top of its gradient.
inline const QColor kArtOrange(243, 152, 18);
inline const QColor kArtDarkTop(72, 80, 96);
inline const QColor kArtDarkFace(52, 58, 70);
// The edge around the dark faces, and the light text of their titles.
inline const QColor kArtEdge(30, 34, 42);
inline const QColor kArtTitleText(236, 240, 246);

// Font families, the first one installed wins. Latin text first, for
// pictures that mostly carry Latin words; Chinese first, for pictures whose
// Chinese glyphs must match the Latin ones around them.
inline const QStringList kArtFacesLatinFirst{"Liberation Sans", "DejaVu Sans", "Noto Sans CJK TC"};
inline const QStringList kArtFacesChineseFirst{"Noto Sans CJK TC", "Noto Sans Mono CJK TC",
                                               "Liberation Sans", "DejaVu Sans"};

// One picture of a list: the name the windows ask for, its file in ui/ (a
// ".jpg" file is written as JPEG, any other as PNG: browsers read a picture
// by its content, so a ".gif" name may hold PNG data), and how it is drawn.
struct ArtPicture {
  QString name;
  QString fileName;
  std::function<QImage()> draw;
};

// Appends the three pictures of a picture button to the list, one for each
// state: "off" (normal), "over" (hover) and "on" (pressed). A state's picture
// is named nameOf(state), its file is that name with ".png", and draw(state)
// draws it.
void AppendArtButton(QList<ArtPicture>& pictures,
                     const std::function<QString(const QString& state)>& nameOf,
                     const std::function<QImage(const QString& state)>& draw);

// A picture of that size filled with `fill` (magenta by default). It is
// opaque unless the fill is not (Qt::transparent for a picture laid over
// others).
QImage BlankArt(int width, int height, const QColor& fill = kArtMagenta);

// A font of `families` at a size in pixels, so that pictures look the same
// whatever the screen's resolution.
QFont ArtFont(const QStringList& families, int pixelSize, bool bold = false);

// The dark face's shade, from kArtDarkTop at `top` down to kArtDarkFace at
// `bottom`.
QLinearGradient ArtDarkShade(qreal top, qreal bottom);

// A rounded shape: its edge, `border` pixels wide, around its face, whose
// corners are one pixel less round. Answers the face's outline (to clip to).
QPainterPath PaintArtEdgedShape(QPainter& p, const QRectF& outline, qreal radius, qreal border,
                                const QBrush& face, const QColor& edge = kArtEdge);

// A window's title strip across the top, `height` pixels in the dark shade,
// with the orange accent line two pixels high under it.
void PaintArtTitleStrip(QPainter& p, int width, int height);

// The picture of that name in the list; nullptr when there is none.
const ArtPicture* FindArtPicture(const QList<ArtPicture>& pictures, const QString& name);

// Draws every picture of the list into `folder` (created when missing).
// False at the first picture that cannot be written, whose path then goes to
// `failedPath` when given.
bool WriteArtPictures(const QString& folder, const QList<ArtPicture>& pictures,
                      QString* failedPath = nullptr);

// The whole build tool: takes the folder as its only argument, draws without
// a display and writes the list there. Answers the tool's exit code.
int ArtToolMain(int argc, char** argv, const std::function<const QList<ArtPicture>&()>& pictures);

}  // namespace vm

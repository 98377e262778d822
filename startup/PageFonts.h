#pragma once
#include <QString>
#include <QStringList>

namespace vm {

// The faces the program's pages and input boxes name (Arial, Cambria,
// 標楷體, 新細明體) are Windows faces, seldom installed here. Each keeps its
// name and is followed by installed faces of the same kind, so that a
// missing face does not fall back to whatever the browser engine or the
// toolkit picks (a serif face beside sans titles, a sans face for 楷).

// The stand-ins of a named face, in order, ending with the generic family
// ("sans-serif" or "serif"); empty for a face the program does not name.
QStringList FontFallbacks(const QString& family);
// The faces that have stand-ins.
QStringList NamedFontFaces();

// The page with the stand-ins put right after every named face in its tags:
// each font-family of a style attribute or a style element, and each face
// attribute of a font element. Stand-ins the list holds already are not
// repeated; text outside the tags is not touched.
QString WithFontFallbacks(const QString& html);

}  // namespace vm

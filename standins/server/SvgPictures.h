#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace vm::standin {

class PageTable;

// A picture of the server's _images/ folder that pages load, drawn as a
// small SVG under the name the pages ask for: the browser reads a picture by
// its content type, not by its name.
struct SvgPicture {
  QString name;
  QByteArray svg;
};

// An SVG picture of that size in pixels holding `shapes`.
QByteArray Svg(int width, int height, const QByteArray& shapes);

// Serves each picture at _images/<name>: a GET without the client key.
void AddSvgPictures(PageTable& table, const QList<SvgPicture>& pictures);

}  // namespace vm::standin

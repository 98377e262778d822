#include "standins/server/SvgPictures.h"

#include "standins/server/PageTable.h"

namespace vm::standin {

QByteArray Svg(int width, int height, const QByteArray& shapes) {
  const QByteArray w = QByteArray::number(width);
  const QByteArray h = QByteArray::number(height);
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h +
         "' viewBox='0 0 " + w + " " + h + "'>" + shapes + "</svg>";
}

void AddSvgPictures(PageTable& table, const QList<SvgPicture>& pictures) {
  for (const SvgPicture& picture : pictures) {
    const QByteArray svg = picture.svg;
    table.Add(
        {.name = QStringLiteral("_images/") + picture.name,
         .handler = [svg](PageContext&,
                          const FormRequest&) { return PageReply::Bytes(svg, "image/svg+xml"); },
         .acceptsPost = false,
         .acceptsGet = true,
         .checksKey = false});
  }
}

}  // namespace vm::standin

#include "startup/browser/WrittenPage.h"

#include <QRegularExpression>

#include "platform/Cp950.h"
#include "startup/PageFonts.h"

namespace vm {
namespace {

// Browsers look for the declared charset in the first 1024 bytes; the page
// frame puts it in the first lines. A larger window costs nothing.
constexpr int kHeadScanLength = 4096;

// Big5 with character references for what Big5 cannot hold. Most pages hold
// only Big5 characters: one pass over the whole text then suffices.
QByteArray ToBig5WithCharacterReferences(const QString& html) {
  QByteArray whole = ToCp950(html);
  if (whole.count('?') == html.count('?')) return whole;
  QByteArray out;
  out.reserve(whole.size() + 64);
  for (char32_t cp : html.toStdU32String()) {
    if (cp < 0x80) {
      out.append(static_cast<char>(cp));
      continue;
    }
    const QByteArray one = ToCp950(QString::fromStdU32String(std::u32string(1, cp)));
    if (one == "?")
      out.append("&#" + QByteArray::number(static_cast<uint>(cp)) + ';');
    else
      out.append(one);
  }
  return out;
}

}  // namespace

bool DeclaresBig5Charset(const QString& html) {
  static const QRegularExpression declaration(
      QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*big5[\"'\\s;/>]"),
      QRegularExpression::CaseInsensitiveOption);
  QString head = html.left(kHeadScanLength);
  const int headEnd = head.indexOf(QLatin1String("</head"), 0, Qt::CaseInsensitive);
  if (headEnd >= 0) head.truncate(headEnd);
  return declaration.match(head).hasMatch();
}

EncodedPage EncodeWrittenPage(const QString& written) {
  const QString html = WithFontFallbacks(written);
  if (DeclaresBig5Charset(html))
    return {ToBig5WithCharacterReferences(html), "text/html;charset=big5"};
  return {html.toUtf8(), "text/html;charset=utf-8"};
}

}  // namespace vm

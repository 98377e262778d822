#pragma once
#include <QByteArray>
#include <QString>

namespace vm {

// A page the program writes into a browser control, as the bytes and the
// content type the control is given.
struct EncodedPage {
  QByteArray bytes;
  QByteArray mimeType;  // "text/html" with the charset the bytes are in
};

// True when the head of the page declares the Big5 character set
// (a meta line with "charset=big5", as the program's page frame writes).
bool DeclaresBig5Charset(const QString& html);

// Encodes a written page. A page that declares Big5 is served in Big5, so
// that a form it posts sends its fields in Big5 like every other request of
// the program; a character Big5 cannot hold is written as a numeric
// character reference, so it still shows. Any other page is served as UTF-8.
// The faces the page names get their installed stand-ins (WithFontFallbacks).
EncodedPage EncodeWrittenPage(const QString& html);

}  // namespace vm

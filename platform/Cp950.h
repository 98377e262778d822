#pragma once
#include <QByteArray>
#include <QString>

namespace vm {

// Text of the "system code page": Big5 as Windows code page 950.
// Key=value files, export files, engine exchange files and server replies use it.

// Encodes text as CP950. Characters CP950 cannot hold become "?".
QByteArray ToCp950(const QString& text);

// Decodes CP950 bytes. Never fails: a byte sequence that does not decode
// becomes U+FFFD and decoding goes on with the next byte.
QString FromCp950(const QByteArray& bytes);

}  // namespace vm

#pragma once
#include <QString>

namespace vm {

// The MD5 digest (RFC 1321) of a text as 32 lower-case hexadecimal digits.
// The server digests the same texts (account numbers, sentences, record
// checksums) in the same way, so how a text becomes the digested message is
// fixed: each UTF-16 unit is one character of the message; its code is its
// byte in the system code page (CP950), a double-byte character gives
// lead * 256 + trail taken as a negative 16-bit number whose sign bits spill
// into the following byte positions of its 32-bit word, and a character the
// code page cannot write counts as "?". For ASCII text this is the standard
// digest of its bytes.
QString MD5(const QString& text);

}  // namespace vm

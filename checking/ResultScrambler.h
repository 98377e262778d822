#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace vm {

// Scrambling of the local engine's result page before it is posted to the
// server's decode page, and the decoding that page does. Both directions use
// the constants of ResultScrambler.cpp, so the two sides always agree.

// Fills the encode table (the same contents every time).
void InitBase64Tables();

// Base64 of the text's character codes with our own alphabet, rotated, with
// the text's first characters and the rotation amount in front. Meant for the
// ASCII code text ScrambleText makes; a text shorter than the minimum length
// comes back unchanged.
QString EncodeRotated(const QString& text);

// The page as one line of printable ASCII: three checksum digits, then the
// rotated encoding of the page's character codes (Big5 codes for Chinese).
QString ScrambleText(const QString& text);

// Inverse of EncodeRotated; empty when the text is not one it could have made.
std::optional<QString> DecodeRotated(const QString& text);

// Inverse of ScrambleText: the page's Big5 bytes, or empty when the checksum
// or the encoding does not hold.
std::optional<QByteArray> UnscrambleToBig5(const QString& scrambled);

// The same, decoded to text.
std::optional<QString> UnscrambleText(const QString& scrambled);

}  // namespace vm

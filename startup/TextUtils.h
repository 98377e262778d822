#pragma once
#include <QString>

namespace vm {

// Removes blanks (spaces only, as the program's files and engine items use
// them) from both ends of a text.
QString TrimBlanks(const QString& text);

// The text without the marker "<@>" with which the upload joins an essay's
// title, first text and corrected text: removed until none is left
// ("<<@>@>" leaves a blank), so a learner's text can never cut a record.
// One blank stands where a marker was, in place of the blanks around it:
// "He goes <@> home." becomes "He goes home.", "My<@>Trip" "My Trip".
QString WithoutUploadMarker(const QString& text);

// True when every character's code point lies between 32 (space) and 122
// ("z"); also for an empty text. Tabs, "{", "|", "}", "~" and every
// non-ASCII character fail.
bool IsAsciiText(const QString& text);

// Characters below U+0080 stay as they are (also "&", "=", "%" and the
// space); every other character becomes the %XX bytes (upper-case hex) of
// its UTF-8 form, four bytes for a character beyond U+FFFF.
QString UrlEncodeUtf8(const QString& text);

// Traditional Chinese characters mapped to Simplified ones, and back,
// character by character; the result has the length of the text and other
// characters are unchanged.
QString ToSimplifiedChinese(const QString& text);
QString ToTraditionalChinese(const QString& text);

// The local engine's result page: the file's text as Big5 from byte offset 2
// on (its first two bytes are never part of the text). An empty text when
// the file cannot be read.
QString ReadBig5TextFile(const QString& path);

}  // namespace vm

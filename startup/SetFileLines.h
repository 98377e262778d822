#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vm {

// The lines of a key=value file as bytes on disk, without their line ends. A
// line ends at CR LF, LF or a lone CR (none of them is ever the second byte of
// a code page character). A missing file gives no lines, and so does a file
// that is not the user's own plain file (or root's; IsOwnPlainFile).
QList<QByteArray> ReadSetFileByteLines(const QString& path);

// The raw lines of a key=value file, decoded from the system code page.
QStringList ReadSetFileLines(const QString& path);

// Encodes lines for a key=value file: system code page, each line ended by CR LF.
QByteArray EncodeSetFileLines(const QStringList& lines);

}  // namespace vm

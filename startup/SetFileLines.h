#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vm {

// The raw lines of a key=value file, decoded from the system code page. A line
// ends at CR LF, LF or a lone CR. A missing file gives no lines.
QStringList ReadSetFileLines(const QString& path);

// Encodes lines for a key=value file: system code page, each line ended by CR LF.
QByteArray EncodeSetFileLines(const QStringList& lines);

}  // namespace vm

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vm {

// The two layouts of an export, as the layout dialog answers them.
enum class ExportLayout {
  OneParagraph,        // answer "1": one line, each sentence ended by a mark and a blank
  OneSentencePerLine,  // answer "2": a line per sentence, then an empty line
};

// The layout of a dialog answer: "1" one paragraph, anything else one
// sentence per line (the dialog answers "1" or "2"; empty means cancelled and
// is the caller's to handle).
ExportLayout ExportLayoutOf(const QString& answer);

// The text of an export file in the system code page (CP950) with CR LF:
// one paragraph: every sentence that ends with none of ". ? !" gets a ".",
// and each is followed by a blank; the line ends with CR LF.
// one sentence per line: each sentence followed by CR LF, then one more
// CR LF (the file ends with an empty line).
QByteArray BuildSentenceExport(const QStringList& sentences, ExportLayout layout);

// Writes the export file whole, replacing a file that is there. False when
// it cannot be written.
bool WriteSentenceExport(const QString& path, const QByteArray& text);

}  // namespace vm

#include "records/SentenceExport.h"

#include "platform/Cp950.h"
#include "platform/Files.h"

namespace vm {

ExportLayout ExportLayoutOf(const QString& answer) {
  return answer == QLatin1String("1") ? ExportLayout::OneParagraph
                                      : ExportLayout::OneSentencePerLine;
}

QByteArray BuildSentenceExport(const QStringList& sentences, ExportLayout layout) {
  QString text;
  for (QString sentence : sentences) {
    if (layout == ExportLayout::OneParagraph) {
      // A sentence ending with any end mark keeps it alone ("isn't it?").
      if (!sentence.endsWith(QLatin1Char('.')) && !sentence.endsWith(QLatin1Char('?')) &&
          !sentence.endsWith(QLatin1Char('!')))
        sentence += QLatin1Char('.');
      text += sentence + QLatin1Char(' ');
    } else {
      text += sentence + QStringLiteral("\r\n");
    }
  }
  return ToCp950(text + QStringLiteral("\r\n"));
}

bool WriteSentenceExport(const QString& path, const QByteArray& text) {
  // A document of the learner's: readable like any file the learner saves.
  return WriteFileAtomic(path, text, 0644);
}

}  // namespace vm

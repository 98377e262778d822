#include "records/lookup/CollectItems.h"

#include "platform/Cp950.h"
#include "platform/Files.h"
#include "startup/HtmlFrame.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

const QString kItemSeparator = QStringLiteral(">>");

}  // namespace

QString ExampleTextOfItem(const QString& item) {
  const qsizetype separator = item.indexOf(kItemSeparator);
  return TrimBlanks(separator < 0 ? item : item.left(separator));
}

QString ExampleCaption(const QString& item) {
  return QStringLiteral("查看含 [") + ExampleTextOfItem(item) + QStringLiteral("] 的例句");
}

std::optional<WordBankFile> ReadWordBankFile(const QString& path) {
  const std::optional<QByteArray> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  QString text = FromCp950(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  QStringList lines = text.split(QLatin1Char('\n'));
  WordBankFile file;
  file.title = lines.takeFirst();
  file.items = lines;
  return file;
}

bool IsNotFoundAnswer(const WordBankFile& answer) {
  if (answer.title.contains(kWordBankNotFound)) return true;
  for (const QString& item : answer.items)
    if (item.contains(kWordBankNotFound)) return true;
  return false;
}

QStringList NonBlankItems(const QStringList& items) {
  QStringList kept;
  for (const QString& item : items) {
    const QString trimmed = TrimBlanks(item);
    if (!trimmed.isEmpty()) kept << trimmed;
  }
  return kept;
}

QStringList WebAnswerItems(const QString& result) {
  return NonBlankItems(result.split(QStringLiteral("<@>")));
}

QString BuildSimilarWordsPage(const QStringList& items, bool fromPopup) {
  const QString end = fromPopup ? QStringLiteral("\r\n") : QStringLiteral("<br />");
  QString page = GetHtmlFrame("HEADER", "#FFFFFF");
  page += QStringLiteral(
      "<div style='font-family:Cambria; color:#333333; font-size:15px; line-height:200%;'>");
  for (const QString& item : items) page += item.toHtmlEscaped() + end;
  page += QStringLiteral("</div>");
  page += GetHtmlFrame("FOOTER", "");
  return page;
}

}  // namespace vm

#include "account/DownloadPage.h"

#include <algorithm>

#include "account/SyncTables.h"
#include "startup/ServerRequest.h"

namespace vm {
namespace {

const QString kItemSeparator = QStringLiteral("<@>");
// Items read together as one record at most: a sentence never holds this many
// "<@>", and a reply of broken items is not read over and over.
constexpr qsizetype kMostPiecesOfRecord = 64;

// The ids named by the item after the page's end, when it names one for each
// record.
void readRowIds(DownloadPage& page, const QString& item) {
  if (!item.startsWith(kRowIdsItem)) return;
  const QStringList ids = item.mid(kRowIdsItem.size()).split(QLatin1Char(','));
  if (ids.size() == page.records.size() && !ids.contains(QString())) page.rowIds = ids;
}

}  // namespace

std::optional<QStringList> ReadRecordFields(const QString& record, const RecordLayout& layout) {
  const QStringList parts = record.split(layout.separator);
  if (parts.size() < layout.fieldCount) return std::nullopt;
  const int fieldsAfterFree = layout.fieldCount - layout.freeField - 1;
  const int freeEnd = static_cast<int>(parts.size()) - fieldsAfterFree;
  QStringList fields = parts.mid(0, layout.freeField);
  fields << parts.mid(layout.freeField, freeEnd - layout.freeField).join(layout.separator);
  fields << parts.mid(freeEnd);
  if (!ParseServerDate(fields[layout.dateField])) return std::nullopt;
  return fields;
}

DownloadPage ReadDownloadPage(const QString& reply, const RecordLayout& layout) {
  static const QString kFinish = QStringLiteral("FINISH");
  static const QString kLastId = QStringLiteral("LASTID:");
  DownloadPage page;
  const QStringList items = reply.split(kItemSeparator);
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString& item = items[i];
    if (item.isEmpty()) return page;
    if (item.startsWith(kFinish)) {
      page.end = DownloadPage::End::Finished;
      readRowIds(page, items.value(i + 1));
      return page;
    }
    if (item.startsWith(kLastId)) {
      page.end = DownloadPage::End::NextPage;
      page.lastId = item.mid(kLastId.size()).trimmed();
      readRowIds(page, items.value(i + 1));
      return page;
    }
    QString record = item;
    std::optional<QStringList> fields = ReadRecordFields(record, layout);
    const qsizetype lastPiece = std::min(items.size(), i + kMostPiecesOfRecord) - 1;
    while (!fields && i < lastPiece) {
      record += kItemSeparator + items[++i];
      fields = ReadRecordFields(record, layout);
    }
    if (!fields) {
      page.end = DownloadPage::End::Unreadable;
      page.unreadable = record;
      return page;
    }
    page.records << *fields;
  }
  return page;
}

}  // namespace vm

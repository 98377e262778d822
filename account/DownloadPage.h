#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vm {

struct RecordLayout;

// The fields of one downloaded record laid out as `layout` says: the fields
// before the free text counted from the start, those after it from the end,
// the free text whole between them (with any separator it holds). No value
// when the record has fewer fields than the layout or its date field is no
// date the server writes.
std::optional<QStringList> ReadRecordFields(const QString& record, const RecordLayout& layout);

// The item after the end of a page that names the id each sentence record
// of the page is kept under on the server, joined by ",".
inline const QString kRowIdsItem = QStringLiteral("ROWIDS:");

// One reply of "p_sync_client_new.asp", read item by item (items are
// separated by "<@>"): records up to the item that ends the page. An item
// beginning "FINISH" ends the table, an item beginning "LASTID:" names the
// id after which the next page starts (trimmed), and an empty item ends the
// page without either. After the item that ends the page only an item
// "ROWIDS:" is read: the server's ids of the page's records, kept when
// there is one for each record.
//
// A record whose free text holds "<@>" arrives cut in pieces: a piece that is
// no whole record is read together with the items after it (whatever they
// begin with) until they make one. When they never do, the page is
// Unreadable and names the text that could not be read.
struct DownloadPage {
  enum class End {
    Incomplete,  // no "LASTID:" or "FINISH": the page is asked for again
    NextPage,
    Finished,
    Unreadable,  // a record that cannot be read: the download stops
  };
  QList<QStringList> records;  // the fields of each record
  QStringList rowIds;          // one for each record, or none
  End end = End::Incomplete;
  QString lastId;
  QString unreadable;
};

DownloadPage ReadDownloadPage(const QString& reply, const RecordLayout& layout);

}  // namespace vm

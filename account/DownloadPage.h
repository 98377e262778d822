#pragma once
#include <QString>
#include <QStringList>

namespace vm {

// One reply of "p_sync_client_new.asp", read item by item (items are
// separated by "<@>"): records up to the item that ends the page. An item
// beginning "FINISH" ends the table, an item beginning "LASTID:" names the
// id after which the next page starts (trimmed), and an empty item ends the
// page without either. Whatever follows the end of the page is not read.
struct DownloadPage {
  enum class End {
    Incomplete,  // no "LASTID:" or "FINISH": the page is asked for again
    NextPage,
    Finished,
  };
  QStringList records;
  End end = End::Incomplete;
  QString lastId;
};

DownloadPage ReadDownloadPage(const QString& reply);

}  // namespace vm

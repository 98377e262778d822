#include "account/DownloadPage.h"

namespace vm {

DownloadPage ReadDownloadPage(const QString& reply) {
  static const QString kFinish = QStringLiteral("FINISH");
  static const QString kLastId = QStringLiteral("LASTID:");
  DownloadPage page;
  for (const QString& item : reply.split(QStringLiteral("<@>"))) {
    if (item.isEmpty()) return page;
    if (item.startsWith(kFinish)) {
      page.end = DownloadPage::End::Finished;
      return page;
    }
    if (item.startsWith(kLastId)) {
      page.end = DownloadPage::End::NextPage;
      page.lastId = item.mid(kLastId.size()).trimmed();
      return page;
    }
    page.records << item;
  }
  return page;
}

}  // namespace vm

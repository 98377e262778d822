// One page of downloaded records: any reply gives records without the item
// marker, and the next page starts after a trimmed id.
#include "account/DownloadPage.h"
#include "platform/Cp950.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString reply = FromCp950(fuzz::InputBytes(data, size));
  const DownloadPage page = ReadDownloadPage(reply);
  for (const QString& record : page.records) {
    fuzz::Check(!record.isEmpty(), "a record is never empty");
    fuzz::Check(!record.contains(QStringLiteral("<@>")), "a record holds no item marker");
  }
  if (page.end == DownloadPage::End::NextPage)
    fuzz::Check(page.lastId == page.lastId.trimmed(), "the next page's id is trimmed");
  else
    fuzz::Check(page.lastId.isEmpty(), "only a next page has an id");
  return 0;
}

// One page of downloaded records, read with the layout of one of the three
// tables (the input's first byte picks it): every record has the layout's
// fields, reads back the same from its own text, and the next page starts
// after a trimmed id.
#include "account/DownloadPage.h"
#include "account/SyncTables.h"
#include "platform/Cp950.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const SyncTable* tables[] = {&CorrectSentenceTable(), &WrongSentenceTable(), &EssayTable()};
  const RecordLayout& layout = tables[data[0] % 3]->layout;
  const QString reply = FromCp950(fuzz::InputBytes(data + 1, size - 1));
  const DownloadPage page = ReadDownloadPage(reply, layout);
  for (const QStringList& fields : page.records) {
    fuzz::Check(fields.size() == layout.fieldCount, "a record has the layout's fields");
    const std::optional<QStringList> again = ReadRecordFields(fields.join(layout.separator), layout);
    fuzz::Check(again && *again == fields, "a record reads back the same from its own text");
  }
  if (page.end == DownloadPage::End::NextPage)
    fuzz::Check(page.lastId == page.lastId.trimmed(), "the next page's id is trimmed");
  else
    fuzz::Check(page.lastId.isEmpty(), "only a next page has an id");
  return 0;
}

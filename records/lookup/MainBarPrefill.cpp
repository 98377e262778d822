#include "records/lookup/MainBarPrefill.h"

#include "startup/AppState.h"
#include "startup/TextUtils.h"
#include "startup/skin/WordBankQuery.h"

namespace vm {

bool MainBarPrefill::OnActivate(const QString& mainBarText, bool hasSelection,
                                WordBankLookup& window) {
  const QString text = TrimBlanks(mainBarText);
  if (!hasSelection && (text.isEmpty() || text == remembered_)) return false;
  QString& chineseQuery = App().handoff.ChineseQuery;
  if (hasSelection) chineseQuery.clear();
  if (!chineseQuery.isEmpty()) {
    window.SetFreeword(0, chineseQuery);
    chineseQuery.clear();
  }
  remembered_ = text;
  PrepareWordBankQuery(QString(), text);
  return true;
}

}  // namespace vm

#include "records/lookup/WebSearch.h"

#include "records/lookup/WebSourceLists.h"
#include "startup/AppState.h"
#include "startup/ServerRequests.h"
#include "startup/TextUtils.h"
#include "startup/browser/BrowserLinks.h"

namespace vm {

QString EncodeSearchText(int set, const QString& text) {
  const QString searched = set == kChineseToEnglish ? ToSimplifiedChinese(text) : text;
  return QString::fromLatin1(QUrl::toPercentEncoding(searched));
}

QString SearchAddress(const WebSite& site, const QString& encodedText) {
  QString address = QString(site.urlTemplate).replace(kSearchPlaceholder, encodedText);
  if (site.language == QLatin1String("cn")) address = UrlEncodeUtf8(address);
  return IsWebAddress(QUrl(address)) ? address : QString();
}

void RunWebSearch(int set, const QString& text, const WebSourceLists& lists,
                  const AddressOpener& open) {
  static const char* const modes[kWebSourceSets] = {"chn2eng", "eng2xpl", "collo"};
  if (set < 0 || set >= kWebSourceSets) return;
  App().handoff.WordBankMode = QLatin1String(modes[set]);
  if (const WebSite* site = lists.Chosen(set)) {
    const QString address = SearchAddress(*site, EncodeSearchText(set, TrimBlanks(text)));
    if (!address.isEmpty() && open) open(QUrl(address));
  }
  QString pno = App().account.UserPno;
  UpdateUserAct(pno, App().handoff.WordBankMode);
}

}  // namespace vm

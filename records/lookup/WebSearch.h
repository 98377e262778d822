#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace vm {

class WebSourceLists;
struct WebSite;

// The search text as it goes into a site's address: for the Chinese-to-
// English search (set 0) in Simplified characters; for every set
// percent-encoded as UTF-8 (letters, digits, "-", ".", "_" and "~" stay; a
// blank is "%20"), so that no text can change the address around it.
QString EncodeSearchText(int set, const QString& text);

// The address of a search: the site's template with every "<String2chk>"
// replaced by the encoded text; for a site of language "cn" the whole address
// then percent-encoded as UTF-8 (UrlEncodeUtf8: characters below 128 stay).
// Empty when the result is no http or https address.
QString SearchAddress(const WebSite& site, const QString& encodedText);

// Opens an address in the learner's web browser (the desktop's default).
using AddressOpener = std::function<void(const QUrl& address)>;

// One web search of the look-up window (picSearchs_Click, without the
// window): WordBankMode becomes "chn2eng" (set 0), "eng2xpl" (set 1) or
// "collo" (set 2); the address of the set's chosen site with `text`
// (trimmed of blanks) is opened, when there is a chosen site that gives one; the use is reported to
// the usage log (the reply is ignored). An empty text still opens the site.
void RunWebSearch(int set, const QString& text, const WebSourceLists& lists,
                  const AddressOpener& open);

}  // namespace vm

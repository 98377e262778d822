#pragma once
#include <QString>

namespace vm {

// The address kept under `publisher` of setup.set for a news page the
// learner chose not to see again: the address the browser shows at that
// moment (a page that redirected is kept where it ended), or the news
// address itself when the browser shows that same address in its normalised
// form (a closing "/" added), so the stored value matches what the server
// names and the page is not shown again.
QString NewsAddressToKeep(const QString& newsAddress, const QString& shownAddress);

}  // namespace vm

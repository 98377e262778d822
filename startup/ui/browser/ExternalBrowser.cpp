#include "startup/ui/browser/ExternalBrowser.h"

#include <QDesktopServices>

#include "startup/browser/BrowserLinks.h"

namespace vm {

bool OpenInExternalBrowser(const QUrl& url) {
  if (!IsWebAddress(url)) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace vm

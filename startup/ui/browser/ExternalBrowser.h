#pragma once
#include <QUrl>

namespace vm {

// Opens an http or https address in the desktop's default browser. Any other
// address is refused (false) and never reaches the desktop.
bool OpenInExternalBrowser(const QUrl& url);

}  // namespace vm

/*
 * Registers the three schemes once per process, however often it is called, with path syntax: what
 * follows the colon has no host part.
 */
#include "startup/ui/browser/BrowserSchemes.h"

#include <QWebEngineUrlScheme>

#include "startup/browser/BrowserLinks.h"

namespace vm {

void RegisterBrowserSchemes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const char* name : {kCommandScheme, kRemarkScheme, kWrittenPageScheme}) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

}  // namespace vm

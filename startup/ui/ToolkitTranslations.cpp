#include "startup/ui/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "startup/HtmlText.h"

namespace vm {

bool InstallToolkitTranslations() {
  const QLocale locale = TaiwanLocale();
  QLocale::setDefault(locale);
  // Installed once and kept for the program's life (the application holds
  // only a pointer).
  static QTranslator* translator = nullptr;
  if (translator) return true;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // "qt" is the toolkit's catalogue that brings in qtbase's and the other
  // modules' translations of this language.
  if (!loaded->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}

}  // namespace vm

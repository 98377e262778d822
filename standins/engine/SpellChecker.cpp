/*
 * Puts one Hunspell dictionary behind a mutex. If a dictionary file is absent, the checker stays
 * unloaded: every word then passes and no suggestions are made.
 */
#include "standins/engine/SpellChecker.h"

#include <hunspell.hxx>

#include "platform/Files.h"

namespace vm::engine {

SpellChecker& SpellChecker::Shared() {
  // C++ initialises a local static once even when several threads arrive together.
  static SpellChecker checker(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                              QStringLiteral("/usr/share/hunspell/en_US.dic"));
  return checker;
}

SpellChecker::SpellChecker(const QString& affixPath, const QString& dictionaryPath) {
  if (!FileExists(affixPath) || !FileExists(dictionaryPath)) return;
  hunspell_ = std::make_unique<Hunspell>(affixPath.toLocal8Bit().constData(),
                                         dictionaryPath.toLocal8Bit().constData());
  loaded_ = true;
}

// Defined here, where Hunspell is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SpellChecker::~SpellChecker() = default;

bool SpellChecker::IsKnown(const QString& word) {
  if (!loaded_) return true;
  std::lock_guard<std::mutex> guard(lock_);
  return hunspell_->spell(word.toStdString());
}

QStringList SpellChecker::Suggest(const QString& word, int maxCount) {
  QStringList out;
  if (!loaded_) return out;
  std::lock_guard<std::mutex> guard(lock_);
  for (const std::string& s : hunspell_->suggest(word.toStdString())) {
    if (out.size() >= maxCount) break;
    out << QString::fromStdString(s);
  }
  return out;
}

}  // namespace vm::engine

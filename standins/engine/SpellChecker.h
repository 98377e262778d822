#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

class Hunspell;

namespace vm::engine {

// English spelling with hunspell and Debian's en_US dictionary. The
// dictionary is loaded once per process; the web engine's pages share it
// between request threads, so every call is serialised.
class SpellChecker {
 public:
  // The process's checker (loaded on first use).
  static SpellChecker& Shared();

  SpellChecker(const QString& affixPath, const QString& dictionaryPath);
  ~SpellChecker();

  // False when the dictionary could not be loaded; every word then counts as known.
  bool IsLoaded() const { return loaded_; }
  bool IsKnown(const QString& word);
  QStringList Suggest(const QString& word, int maxCount);

 private:
  std::unique_ptr<Hunspell> hunspell_;
  bool loaded_ = false;
  std::mutex lock_;
};

}  // namespace vm::engine

#pragma once
#include <QString>
#include <vector>

namespace vm::engine {

// Error codes the checking engines emit. Each code begins with the id of its
// category, so the error statistics can group codes by prefix.
inline const QString kMisspelledWord = QStringLiteral("SP001");
inline const QString kSentenceStartsLowercase = QStringLiteral("CP001");
inline const QString kLowercasePronounI = QStringLiteral("CP002");
inline const QString kAWhereAnIsNeeded = QStringLiteral("AR001");
inline const QString kAnWhereAIsNeeded = QStringLiteral("AR002");
inline const QString kBaseVerbAfterHeSheIt = QStringLiteral("VB001");
inline const QString kRepeatedWord = QStringLiteral("RP001");
inline const QString kMissingFullStop = QStringLiteral("PU001");

struct ErrorCategory {
  QString id;    // a prefix of every code of the category
  QString name;  // shown to the learner (Traditional Chinese)
};

struct ErrorKind {
  QString code;
  QString outline;       // one line, the catalogue's outline (Traditional Chinese)
  QString explanation;   // the result page's explanation (Traditional Chinese)
  bool warning = false;  // a warning does not make the sentence wrong
};

// The catalogue err4list.mdb ships and the result pages explain.
const std::vector<ErrorCategory>& ErrorCategories();
const std::vector<ErrorKind>& ErrorKinds();

// The kind of a code, or nullptr for a code the engines never emit.
const ErrorKind* FindErrorKind(const QString& code);

// True for the codes of warnings.
bool IsWarningCode(const QString& code);

}  // namespace vm::engine

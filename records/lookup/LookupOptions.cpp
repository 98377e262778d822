#include "records/lookup/LookupOptions.h"

#include "checking/bar/SuggestList.h"
#include "startup/TextUtils.h"

namespace vm {
namespace {

constexpr int kNounWord = 0;
constexpr int kVerbPartner = 0;
constexpr int kAdverbPartner = 1;

}  // namespace

PartnerChoice PartnerChoiceFor(int wordOption) {
  PartnerChoice choice;
  if (wordOption == kNounWord) {
    choice.enabled = {true, false, true, true};
    choice.selected = kVerbPartner;
  } else {
    choice.enabled = {false, true, false, false};
    choice.selected = kAdverbPartner;
  }
  return choice;
}

QString CollocationCode(int wordOption, int partnerOption) {
  // The same table the suggestion pop-up reads its codes into options with.
  for (const char* code : {"CNV", "CNJ", "CNP", "CVM", "CJM"}) {
    const std::optional<PartOfSpeechOptions> options = OptionsOfCode(QLatin1String(code));
    if (options && options->word == wordOption && options->partner == partnerOption)
      return QLatin1String(code);
  }
  return QString();
}

QString SimilarWordCode(int option) {
  static const char* const codes[] = {"SN", "SV", "SJ"};
  return option >= 0 && option < 3 ? QLatin1String(codes[option]) : QString();
}

QString WordBankQuery(const QString& word, const QString& code) {
  return TrimBlanks(word) + QLatin1Char(',') + code;
}

bool KeepKeywordKey(int16_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == 8 || code == 22;
}

}  // namespace vm

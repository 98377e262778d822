// The word bank of the collocation look-up: p_passWebEngine_wbank.asp answers
// collocations and similar words from the engine's word bank, and
// p_getwebhelper.asp lists the web sites the look-up window searches.
#include "standins/engine/WordBank.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// `para` is the query: an English word, "," and a code, or a word alone. The
// answer is "OK_" and the items joined by "<@>", or "OK_" and "找不到" when
// the word bank knows nothing for it.
PageReply passWebEngineWbank(PageContext&, const FormRequest& request) {
  const QString query = request.Value("para");
  if (query.section(QChar(','), 0, 0).trimmed().isEmpty()) return PageReply::Text(kErrParam);
  const engine::WordBankAnswer answer = engine::LookUpWordBank(query);
  if (!answer.found()) return PageReply::Text(kOk + engine::kWordBankNotFound);
  return PageReply::Text(kOk + answer.items.join(QStringLiteral("<@>")));
}

// One site of the list: name, group ("cn" for the Chinese-to-English search,
// anything else for the English example searches), language ("cn" when the
// site wants the whole address percent-encoded) and the search address with
// "##String2chk##" where the search text goes.
struct Site {
  const char* name;
  const char* group;
  const char* language;
  const char* urlTemplate;
};

const Site kSites[] = {
    {"Google 翻譯", "cn", "cn", "https://translate.google.com/?sl=zh-CN&tl=en&text=##String2chk##"},
    {"愛詞霸", "cn", "cn", "https://www.iciba.com/word?w=##String2chk##"},
    {"Cambridge Dictionary", "en", "en",
     "https://dictionary.cambridge.org/search/english/?q=##String2chk##"},
    {"Ludwig", "en", "en", "https://ludwig.guru/s/##String2chk##"},
    {"YouGlish", "en", "en", "https://youglish.com/pronounce/##String2chk##/english"},
};

// Records joined by "<@>", the fields of a record by "||".
PageReply getWebHelper(PageContext&, const FormRequest&) {
  QStringList records;
  for (const Site& site : kSites) {
    records << QStringList{QString::fromUtf8(site.name), site.group, site.language,
                           site.urlTemplate}
                   .join(QStringLiteral("||"));
  }
  return PageReply::Text(records.join(QStringLiteral("<@>")));
}

}  // namespace

void RegisterWordBankPages(PageTable& table) {
  table.AddPost("p_passWebEngine_wbank.asp", passWebEngineWbank);
  table.AddPost("p_getwebhelper.asp", getWebHelper);
}

}  // namespace vm::standin

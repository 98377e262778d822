// Translation of a Chinese phrase typed into the input bar.
#include "standins/server/AnswerWords.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"
#include "standins/server/PhraseTable.h"

namespace vm::standin {
namespace {

// `ls` names the language of `q` ("zh-TW"); the answer is "OK#" and the
// English, or "ERR_NOTFOUND" for a phrase the table does not hold.
PageReply translate(PageContext&, const FormRequest& request) {
  if (request.Value("ls") != "zh-TW" || request.Value("q").trimmed().isEmpty())
    return PageReply::Text(kErrParam);
  const QString english = TranslatePhrase(request.Value("q"));
  if (english.isEmpty()) return PageReply::Text(kErrNotFound);
  return PageReply::Text("OK#" + english);
}

}  // namespace

void RegisterTranslatePages(PageTable& table) { table.AddPost("p_com_translate.asp", translate); }

}  // namespace vm::standin

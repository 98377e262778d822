/*
 * Holds the fixed tables of error categories and error kinds with their Traditional Chinese texts,
 * and looks kinds up by code. Each table is built on the first call and handed out by reference
 * afterwards. The warning test goes through the lookup, so the flag in a kind's row decides the
 * result code of a sentence.
 */
#include "standins/engine/ErrorCatalogue.h"

namespace vm::engine {

const std::vector<ErrorCategory>& ErrorCategories() {
  static const std::vector<ErrorCategory> categories = {
      {"AR", QString::fromUtf8("冠詞錯誤")}, {"CP", QString::fromUtf8("大小寫錯誤")},
      {"PU", QString::fromUtf8("標點符號")}, {"RP", QString::fromUtf8("重複用字")},
      {"SP", QString::fromUtf8("拼字錯誤")}, {"VB", QString::fromUtf8("主詞與動詞不一致")},
  };
  return categories;
}

const std::vector<ErrorKind>& ErrorKinds() {
  static const std::vector<ErrorKind> kinds = {
      {kAWhereAnIsNeeded, QString::fromUtf8("母音發音的字前面應該用 an"),
       QString::fromUtf8("以母音發音開頭的字前面要用「an」，例如 an apple、an hour。"), false},
      {kAnWhereAIsNeeded, QString::fromUtf8("子音發音的字前面應該用 a"),
       QString::fromUtf8("以子音發音開頭的字前面要用「a」，例如 a book、a university。"), false},
      {kSentenceStartsLowercase, QString::fromUtf8("句子的第一個字母沒有大寫"),
       QString::fromUtf8("英文句子的第一個字母一定要大寫。"), false},
      {kLowercasePronounI, QString::fromUtf8("代名詞 I 沒有大寫"),
       QString::fromUtf8("代名詞「I」不論在句子的哪個位置都要大寫，例如 I am、I'm。"), false},
      {kMissingFullStop, QString::fromUtf8("句尾缺少句號"),
       QString::fromUtf8("完整的句子結尾要加上句號、問號或驚嘆號。"), true},
      {kRepeatedWord, QString::fromUtf8("同一個字連續出現兩次"),
       QString::fromUtf8("同一個字連寫了兩次，請刪除多餘的一個。"), false},
      {kMisspelledWord, QString::fromUtf8("單字拼寫錯誤"),
       QString::fromUtf8("這個字不在字典裡，可能拼錯了。"), false},
      {kBaseVerbAfterHeSheIt, QString::fromUtf8("第三人稱單數的動詞沒有加 s"),
       QString::fromUtf8("主詞是 he、she 或 it 時，現在式的動詞要加 -s 或 -es，例如 he goes、"
                         "she has、it works。"),
       false},
  };
  return kinds;
}

const ErrorKind* FindErrorKind(const QString& code) {
  for (const ErrorKind& kind : ErrorKinds()) {
    // The pointer leads into the static table, so it stays valid while the program runs and the
    // caller must not delete it.
    if (kind.code == code) return &kind;
  }
  return nullptr;
}

bool IsWarningCode(const QString& code) {
  const ErrorKind* kind = FindErrorKind(code);
  // A code without a row is no warning, so CheckResult::resultCode() counts it as an error.
  return kind && kind->warning;
}

}  // namespace vm::engine

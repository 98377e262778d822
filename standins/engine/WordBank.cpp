/*
 * Answers queries of the form "word,code" with a title and a list of collocations or similar
 * words. The code selects the path, and the word then goes through SuggestForWords(), which
 * supplies the labels and the table's form of the word. Collocation items come from the table in
 * this code, while similar words come from the suggestions themselves. A query that leads nowhere
 * gets a not-found title and no items.
 */
#include "standins/engine/WordBank.h"

#include <vector>

#include "standins/engine/SentenceTokens.h"
#include "standins/engine/WordSuggestions.h"

namespace vm::engine {
namespace {

// These texts must equal the second field of a collocation label, because HasPartOfSpeech()
// compares them with it.
const QString kNoun = QStringLiteral("名詞");
const QString kVerb = QStringLiteral("動詞");
const QString kAdjective = QStringLiteral("形容詞");

// The parts of speech a collocation code asks for, as the engine's
// collocation labels name them after the word.
struct CollocationCode {
  const char* code;
  // Must equal the text after the word in a label, spaces included, since CollocationsOf() builds
  // a whole label from it and looks for an exact match.
  const char* partsOfSpeech;
};
const CollocationCode kCollocationCodes[] = {
    {"CNV", "名詞 + 動詞"}, {"CNJ", "名詞 + 形容詞"}, {"CNP", "名詞 + 介系詞"},
    {"CVM", "動詞 + 副詞"}, {"CJM", "形容詞 + 副詞"},
};

// The word's part of speech a similar-word code asks for.
struct SimilarCode {
  const char* code;
  // Refers to one of the constants above, which live as long as the program.
  const QString& partOfSpeech;
};
const SimilarCode kSimilarCodes[] = {{"SN", kNoun}, {"SV", kVerb}, {"SJ", kAdjective}};

// The collocations of the common words the engine knows, by word and code.
struct Collocations {
  const char* word;
  // One of the codes in kCollocationCodes. A word has a separate row for each of its codes.
  const char* code;
  // Each item is UTF-8 text of the form "phrase >> meaning" and goes into the answer unchanged.
  std::vector<const char*> items;
};

// A row is reached only if the engine also offers the matching label for the word, so a new row
// here has no effect without that label in the suggestion data.
const std::vector<Collocations>& CollocationTable() {
  static const std::vector<Collocations> table = {
      {"answer",
       "CNV",
       {"give an answer >> 給出答案", "find the answer >> 找到答案",
        "know the answer >> 知道答案"}},
      {"answer",
       "CNJ",
       {"correct answer >> 正確答案", "short answer >> 簡短的回答", "honest answer >> 誠實的回答"}},
      {"beautiful",
       "CJM",
       {"really beautiful >> 真的很美", "truly beautiful >> 確實美麗",
        "incredibly beautiful >> 美得驚人"}},
      {"big", "CJM", {"really big >> 非常大", "fairly big >> 相當大", "too big >> 太大"}},
      {"change",
       "CNV",
       {"make a change >> 做出改變", "bring about change >> 帶來改變",
        "notice a change >> 注意到變化"}},
      {"change",
       "CNJ",
       {"big change >> 重大的改變", "sudden change >> 突然的變化",
        "positive change >> 正面的改變"}},
      {"decision",
       "CNV",
       {"make a decision >> 做決定", "reach a decision >> 達成決定",
        "change a decision >> 改變決定"}},
      {"decision",
       "CNJ",
       {"difficult decision >> 艱難的決定", "final decision >> 最後的決定",
        "wise decision >> 明智的決定"}},
      {"difficult",
       "CJM",
       {"extremely difficult >> 極為困難", "quite difficult >> 相當困難",
        "increasingly difficult >> 越來越困難"}},
      {"effort",
       "CNV",
       {"make an effort >> 努力", "put in effort >> 投入心力", "require effort >> 需要努力"}},
      {"effort",
       "CNJ",
       {"great effort >> 極大的努力", "joint effort >> 共同的努力",
        "special effort >> 特別的努力"}},
      {"experience",
       "CNV",
       {"gain experience >> 累積經驗", "share experience >> 分享經驗",
        "lack experience >> 缺乏經驗"}},
      {"experience",
       "CNJ",
       {"valuable experience >> 寶貴的經驗", "personal experience >> 個人的經驗",
        "work experience >> 工作經驗"}},
      {"friend",
       "CNV",
       {"make friends >> 交朋友", "meet a friend >> 與朋友見面", "visit a friend >> 拜訪朋友"}},
      {"friend",
       "CNJ",
       {"close friend >> 親近的朋友", "old friend >> 老朋友", "best friend >> 最好的朋友"}},
      {"good",
       "CJM",
       {"really good >> 非常好", "pretty good >> 相當好", "surprisingly good >> 出乎意料地好"}},
      {"happy",
       "CJM",
       {"very happy >> 非常快樂", "perfectly happy >> 十分滿意", "genuinely happy >> 真心快樂"}},
      {"help",
       "CNV",
       {"ask for help >> 尋求協助", "offer help >> 提供幫助", "get help >> 得到幫助"}},
      {"help",
       "CNJ",
       {"great help >> 很大的幫助", "professional help >> 專業協助",
        "financial help >> 經濟上的幫助"}},
      {"idea",
       "CNV",
       {"have an idea >> 有個主意", "come up with an idea >> 想出點子",
        "share an idea >> 分享想法"}},
      {"idea",
       "CNJ",
       {"good idea >> 好主意", "bright idea >> 聰明的點子", "main idea >> 主要概念"}},
      {"important",
       "CJM",
       {"extremely important >> 極為重要", "particularly important >> 特別重要",
        "equally important >> 同樣重要"}},
      {"interest",
       "CNV",
       {"show interest >> 表現興趣", "lose interest >> 失去興趣", "attract interest >> 引起興趣"}},
      {"interest",
       "CNP",
       {"interest in music >> 對音樂的興趣", "of interest to readers >> 讓讀者感興趣"}},
      {"problem",
       "CNV",
       {"solve a problem >> 解決問題", "cause a problem >> 造成問題",
        "face a problem >> 面對問題"}},
      {"problem",
       "CNJ",
       {"serious problem >> 嚴重的問題", "major problem >> 主要的問題",
        "common problem >> 常見的問題"}},
      {"problem",
       "CNP",
       {"problem with the plan >> 計畫上的問題", "problem of pollution >> 污染的問題"}},
      {"question",
       "CNV",
       {"ask a question >> 問問題", "answer a question >> 回答問題",
        "raise a question >> 提出問題"}},
      {"question",
       "CNJ",
       {"good question >> 好問題", "difficult question >> 困難的問題",
        "simple question >> 簡單的問題"}},
      {"run", "CVM", {"run fast >> 跑得快", "run quickly >> 快速地跑", "run smoothly >> 順利運作"}},
      {"sad",
       "CJM",
       {"deeply sad >> 深感悲傷", "very sad >> 非常難過", "terribly sad >> 極為悲傷"}},
      {"small",
       "CJM",
       {"very small >> 非常小", "relatively small >> 相對地小", "fairly small >> 相當小"}},
      {"speak",
       "CVM",
       {"speak clearly >> 說得清楚", "speak fluently >> 說得流利", "speak slowly >> 說得慢"}},
      {"study",
       "CVM",
       {"study hard >> 用功讀書", "study abroad >> 出國留學", "study carefully >> 仔細研究"}},
      {"think",
       "CVM",
       {"think carefully >> 仔細思考", "think clearly >> 清楚地思考", "think deeply >> 深入思考"}},
      {"walk", "CVM", {"walk slowly >> 慢慢走", "walk quickly >> 快步走", "walk home >> 走路回家"}},
      {"work",
       "CVM",
       {"work hard >> 努力工作", "work together >> 一起工作", "work late >> 工作到很晚"}},
      {"write",
       "CVM",
       {"write clearly >> 寫得清楚", "write carefully >> 仔細地寫", "write regularly >> 定期寫作"}},
  };
  return table;
}

// The engine's suggestions for the word alone: its collocation labels
// ("decision 名詞 + 動詞") and similar words ("choice||choice 選擇").
WordSuggestions SuggestionsOf(const QString& word) {
  const std::vector<Token> tokens = SplitIntoTokens(word);
  // The query has to be exactly one token. "well-known" passes, while "make up" splits in two and
  // an empty text gives none, so both end with empty suggestions.
  if (tokens.size() != 1) return {};
  return SuggestForWords(tokens);
}

// The word as the engine's table writes it (the plain form of "decisions").
QString TableWordOf(const WordSuggestions& suggestions) {
  if (suggestions.collocations.isEmpty()) return QString();
  // The word is what stands before the first space: "decision 名詞 + 動詞" gives "decision". The first
  // label is enough, as the labels all belong to the single word looked up.
  return suggestions.collocations.first().section(QChar(' '), 0, 0);
}

bool HasPartOfSpeech(const WordSuggestions& suggestions, const QString& partOfSpeech) {
  for (const QString& label : suggestions.collocations) {
    // Field 1 of "decision 名詞 + 動詞" is 名詞, the word's own part of speech. The partner's, 動詞, is
    // field 3 and does not count.
    if (label.section(QChar(' '), 1, 1) == partOfSpeech) return true;
  }
  return false;
}

WordBankAnswer NotFound(const QString& word) {
  // arg() applies to the literal alone, before kWordBankNotFound is put in front. The word appears
  // as it was asked for, not in its table form.
  return {kWordBankNotFound + QStringLiteral(" %1 的相關資料").arg(word), {}};
}

WordBankAnswer CollocationsOf(const QString& word, const CollocationCode& code) {
  const WordSuggestions suggestions = SuggestionsOf(word);
  const QString tableWord = TableWordOf(suggestions);
  const QString partsOfSpeech = QString::fromUtf8(code.partsOfSpeech);
  // For "decisions" and CNV the label sought is "decision 名詞 + 動詞". A word without collocations
  // has an empty table word, but its label list is empty too, so it also ends here.
  if (!suggestions.collocations.contains(tableWord + QChar(' ') + partsOfSpeech))
    return NotFound(word);
  for (const Collocations& row : CollocationTable()) {
    // The table form is compared, not the query, so an inflected word finds the row of its plain
    // form.
    if (tableWord != QLatin1String(row.word) || QLatin1String(code.code) != row.code) continue;
    WordBankAnswer answer{QStringLiteral("%1 (%2) 的搭配詞").arg(tableWord, partsOfSpeech), {}};
    for (const char* item : row.items) answer.items << QString::fromUtf8(item);
    return answer;
  }
  // Reached when the engine offers the label but the table has no row for that word and code.
  return NotFound(word);
}

// `partOfSpeech` empty: the word in any part of speech.
WordBankAnswer SimilarWordsOf(const QString& word, const QString& partOfSpeech) {
  WordSuggestions suggestions = SuggestionsOf(word);
  QString title = TableWordOf(suggestions);
  // A word the pop-up offered as similar is looked up through its group.
  if (suggestions.similarWords.isEmpty() && partOfSpeech.isEmpty()) {
    // Only the similar words are replaced. The labels stay as they were, which has no effect
    // because the part-of-speech test below is skipped when `partOfSpeech` is empty.
    suggestions.similarWords = SimilarWordsOfOffered(word);
    // The table word may be empty here, so the title uses the query word.
    title = word.trimmed().toLower();
  }
  if (suggestions.similarWords.isEmpty()) return NotFound(word);
  // Similar words alone are not enough when a part of speech is asked for: with SJ, a word whose
  // labels name only 名詞 is not found.
  if (!partOfSpeech.isEmpty() && !HasPartOfSpeech(suggestions, partOfSpeech)) return NotFound(word);
  WordBankAnswer answer{QStringLiteral("%1 的近似詞").arg(title), {}};
  // Each item "value||value meaning" becomes "value >> meaning".
  for (const QString& similar : suggestions.similarWords) {
    const QString value = similar.section(QStringLiteral("||"), 0, 0);
    // The value is repeated before the meaning and has to be cut off. In "choice||choice 選擇" the
    // second part is "choice 選擇"; dropping the 6 characters of "choice" and trimming leaves 選擇, so
    // the item reads "choice >> 選擇".
    const QString meaning = similar.section(QStringLiteral("||"), 1).mid(value.size()).trimmed();
    answer.items << value + QStringLiteral(" >> ") + meaning;
  }
  return answer;
}

}  // namespace

WordBankAnswer LookUpWordBank(const QString& query) {
  const QString word = query.section(QChar(','), 0, 0).trimmed();
  // Everything after the first comma is the code, so "a,b,c" gives "b,c", which matches no row.
  // Without a comma the code is empty.
  const QString code = query.section(QChar(','), 1).trimmed();
  for (const CollocationCode& row : kCollocationCodes) {
    // The comparison is case-sensitive: "cnv" does not match CNV.
    if (code == QLatin1String(row.code)) return CollocationsOf(word, row);
  }
  for (const SimilarCode& row : kSimilarCodes) {
    if (code == QLatin1String(row.code)) return SimilarWordsOf(word, row.partOfSpeech);
  }
  // A similar word chosen in the suggestion pop-up comes without a code.
  if (code.isEmpty()) return SimilarWordsOf(word, QString());
  // A code that is present but unknown is not found; it does not fall back to similar words.
  return NotFound(word);
}

}  // namespace vm::engine

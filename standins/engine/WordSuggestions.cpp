/*
 * Turns the words of a sentence into suggestions for a learner, all drawn from one constant table
 * built into the program. SuggestForWords takes each token to its table entry through EntryFor,
 * then writes that entry's collocation labels and similar words into the two lists of its result.
 * SimilarWordsOfOffered goes the other way: it starts from a similar word and searches the entries
 * that offer it. Nothing is changed after the table is built, so the calls need no order.
 */
#include "standins/engine/WordSuggestions.h"

#include <QSet>

namespace vm::engine {
namespace {

// Kinds of collocation, named by the parts of speech of the word and of its
// partner; the suggestion pop-up turns them into look-up codes.
enum Kind { NounVerb, NounAdjective, NounPreposition, VerbAdverb, AdjectiveAdverb };

// The word is plain ASCII and is read with fromLatin1; the meaning is UTF-8 and has to go through
// fromUtf8, or its characters would come out garbled.
struct SimilarWord {
  const char* word;
  const char* meaning;  // Traditional Chinese
};

// The word must be in lower case, since EntryFor compares it with lower-case text and does not
// fold the table's side.
struct TableEntry {
  const char* word;
  std::vector<Kind> kinds;
  std::vector<SimilarWord> similar;
};

// Built on the first call and then kept for the life of the program. EntryFor hands out pointers
// into it, and SuggestForWords tells entries apart by these addresses, so the vector must stay
// unchanged.
const std::vector<TableEntry>& Table() {
  static const std::vector<TableEntry> table = {
      {"answer", {NounVerb, NounAdjective}, {{"reply", "回覆"}, {"response", "回應"}}},
      {"beautiful",
       {AdjectiveAdverb},
       {{"pretty", "漂亮的"}, {"lovely", "可愛的"}, {"gorgeous", "極美的"}}},
      {"big", {AdjectiveAdverb}, {{"large", "大的"}, {"huge", "巨大的"}, {"enormous", "龐大的"}}},
      {"change", {NounVerb, NounAdjective}, {{"alter", "改變"}, {"modify", "修改"}}},
      {"decision", {NounVerb, NounAdjective}, {{"choice", "選擇"}, {"judgment", "判斷"}}},
      {"difficult", {AdjectiveAdverb}, {{"hard", "困難的"}, {"tough", "棘手的"}}},
      {"effort", {NounVerb, NounAdjective}, {{"attempt", "嘗試"}, {"endeavor", "努力"}}},
      {"experience", {NounVerb, NounAdjective}, {{"knowledge", "知識"}, {"practice", "實務"}}},
      {"friend", {NounVerb, NounAdjective}, {{"companion", "同伴"}, {"partner", "夥伴"}}},
      {"good", {AdjectiveAdverb}, {{"fine", "好的"}, {"excellent", "極好的"}, {"great", "很棒的"}}},
      {"happy",
       {AdjectiveAdverb},
       {{"glad", "高興的"}, {"pleased", "滿意的"}, {"cheerful", "愉快的"}}},
      {"help", {NounVerb, NounAdjective}, {{"assist", "協助"}, {"support", "支持"}}},
      {"idea", {NounVerb, NounAdjective}, {{"thought", "想法"}, {"concept", "概念"}}},
      {"important",
       {AdjectiveAdverb},
       {{"significant", "重大的"}, {"essential", "必要的"}, {"crucial", "關鍵的"}}},
      {"interest", {NounVerb, NounPreposition}, {{"curiosity", "好奇心"}, {"concern", "關心"}}},
      {"problem",
       {NounVerb, NounAdjective, NounPreposition},
       {{"issue", "議題"}, {"trouble", "麻煩"}}},
      {"question", {NounVerb, NounAdjective}, {{"query", "詢問"}, {"issue", "議題"}}},
      {"run", {VerbAdverb}, {{"jog", "慢跑"}, {"sprint", "衝刺"}}},
      {"sad", {AdjectiveAdverb}, {{"unhappy", "不快樂的"}, {"sorrowful", "悲傷的"}}},
      {"small", {AdjectiveAdverb}, {{"little", "小的"}, {"tiny", "微小的"}}},
      {"speak", {VerbAdverb}, {{"talk", "談話"}, {"say", "說"}}},
      {"study", {VerbAdverb}, {{"learn", "學習"}, {"review", "複習"}}},
      {"think", {VerbAdverb}, {{"believe", "相信"}, {"consider", "考慮"}}},
      {"walk", {VerbAdverb}, {{"stroll", "散步"}, {"wander", "漫步"}}},
      {"work", {VerbAdverb}, {{"labor", "勞動"}, {"operate", "運作"}}},
      {"write", {VerbAdverb}, {{"compose", "撰寫"}, {"record", "記錄"}}},
  };
  return table;
}

QString PartsOfSpeech(Kind kind) {
  switch (kind) {
    case NounVerb:
      return QString::fromUtf8("名詞 + 動詞");
    case NounAdjective:
      return QString::fromUtf8("名詞 + 形容詞");
    case NounPreposition:
      return QString::fromUtf8("名詞 + 介系詞");
    case VerbAdverb:
      return QString::fromUtf8("動詞 + 副詞");
    case AdjectiveAdverb:
      return QString::fromUtf8("形容詞 + 副詞");
  }
  // Each enumerator returns above; this line only serves a value outside the enum.
  return QString();
}

// The table entry of a word as written or of its plain form (decisions, works).
const TableEntry* EntryFor(const QString& lowerWord) {
  for (const TableEntry& entry : Table()) {
    const QString word = QString::fromLatin1(entry.word);
    // Only a bare "s" or "es" is accepted as an ending: "decisions" finds "decision", but
    // "studies" does not find "study", and "ran" does not find "run".
    if (lowerWord == word || lowerWord == word + "s" || lowerWord == word + "es") return &entry;
  }
  return nullptr;
}

}  // namespace

WordSuggestions SuggestForWords(const std::vector<Token>& tokens) {
  WordSuggestions out;
  QSet<const TableEntry*> seen;
  for (const Token& token : tokens) {
    const TableEntry* entry = EntryFor(token.lower());
    // Repeats are judged by entry, not by spelling: with "decision" and "decisions" in one
    // sentence, the second token is skipped and the labels appear once.
    if (!entry || seen.contains(entry)) continue;
    seen.insert(entry);
    const QString word = QString::fromLatin1(entry->word);
    for (Kind kind : entry->kinds) out.collocations << word + QChar(' ') + PartsOfSpeech(kind);
    for (const SimilarWord& similar : entry->similar) {
      const QString value = QString::fromLatin1(similar.word);
      // For "answer" the first item is "reply||reply 回覆": the look-up value, the separator, then
      // the label.
      out.similarWords << value + "||" + value + QChar(' ') + QString::fromUtf8(similar.meaning);
    }
  }
  return out;
}

QStringList SimilarWordsOfOffered(const QString& word) {
  const QString lower = word.trimmed().toLower();
  QStringList items;
  // The search goes on after a hit because several entries may offer the same word. "issue"
  // belongs to both "problem" and "question", so the result is problem, trouble, question, query,
  // in table order.
  for (const TableEntry& entry : Table()) {
    bool offered = false;
    for (const SimilarWord& similar : entry.similar) offered |= lower == QLatin1String(similar.word);
    if (!offered) continue;
    const QString head = QString::fromLatin1(entry.word);
    items << head + "||" + head + QStringLiteral(" 相近詞");
    for (const SimilarWord& similar : entry.similar) {
      const QString value = QString::fromLatin1(similar.word);
      // The chosen word itself is left out, as the learner is already looking at its results.
      if (value == lower) continue;
      items << value + "||" + value + QChar(' ') + QString::fromUtf8(similar.meaning);
    }
  }
  return items;
}

}  // namespace vm::engine

#include "standins/engine/LearnerRules.h"

#include <QSet>

#include "standins/engine/ErrorCatalogue.h"

namespace vm::engine {
namespace {

bool StartsWithAny(const QString& word, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes) {
    if (word.startsWith(QLatin1String(prefix))) return true;
  }
  return false;
}

// Base forms a learner often leaves without -s after he, she or it. Verbs
// whose past tense is the same word (put, read, cut...) are left out: "he
// read" is correct English.
const QSet<QString>& BaseVerbs() {
  static const QSet<QString> verbs = {
      "ask",  "be",         "become", "begin", "believe", "bring", "buy",  "come",
      "do",   "drink",      "eat",    "feel",  "find",    "get",   "give", "go",
      "have", "help",       "know",   "learn", "leave",   "like",  "live", "look",
      "love", "make",       "mean",   "need",  "play",    "run",   "say",  "see",
      "seem", "sleep",      "speak",  "study", "take",    "teach", "tell", "think",
      "try",  "understand", "use",    "walk",  "want",    "watch", "work", "write",
  };
  return verbs;
}

// Adverbs that may stand between the subject and its verb ("she often go").
const QSet<QString>& FrequencyAdverbs() {
  static const QSet<QString> adverbs = {"also",   "always",  "never",  "often",
                                        "rarely", "really",  "seldom", "sometimes",
                                        "still",  "usually", "just"};
  return adverbs;
}

// Words after which he, she or it is followed by a base form correctly:
// auxiliaries of questions ("does she like"), verbs that take an object and a
// bare infinitive ("let it go", "made him go" is covered by "him"), and a
// joined subject ("he and she go").
const QSet<QString>& BaseFormOpeners() {
  static const QSet<QString> words = {
      "and", "can",  "could", "did",    "do",    "does",    "feel",   "felt",
      "had", "has",  "have",  "hear",   "heard", "help",    "helped", "helps",
      "let", "lets", "made",  "make",   "makes", "may",     "might",  "must",
      "saw", "see",  "shall", "should", "watch", "watched", "will",   "would"};
  return words;
}

}  // namespace

LearnerRules::LearnerRules(const QString& sentence, const std::vector<Token>& tokens)
    : sentence_(sentence), tokens_(tokens), taken_(tokens.size(), false) {}

void LearnerRules::Mark(size_t tokenIndex, const QString& code, const QStringList& suggestions) {
  if (taken_[tokenIndex]) return;
  taken_[tokenIndex] = true;
  const Token& token = tokens_[tokenIndex];
  findings_.push_back({code, token.start, token.length, token.text, suggestions});
}

void LearnerRules::FindErrors() {
  FindLowercasePronounI();
  FindLowercaseStart();
  FindWrongArticles();
  FindBaseVerbsAfterHeSheIt();
  FindRepeatedWords();
}

void LearnerRules::FindLowercasePronounI() {
  static const QSet<QString> forms = {"i", "i'm", "i've", "i'll", "i'd"};
  for (size_t i = 0; i < tokens_.size(); ++i) {
    const QString& text = tokens_[i].text;
    if (forms.contains(text)) Mark(i, kLowercasePronounI, {QChar('I') + text.mid(1)});
  }
}

void LearnerRules::FindLowercaseStart() {
  if (tokens_.empty()) return;
  const QString& first = tokens_.front().text;
  if (!first[0].isLower()) return;
  // Names written with a small first letter on purpose (iPhone, eBay).
  for (int i = 1; i < first.size(); ++i) {
    if (first[i].isUpper()) return;
  }
  Mark(0, kSentenceStartsLowercase, {first[0].toUpper() + first.mid(1)});
}

bool LearnerRules::StartsWithVowelSound(const QString& word) {
  const QString w = word.toLower();
  if (w.isEmpty()) return false;
  // A vowel letter said with a consonant sound: a university, a European, a one.
  if (StartsWithAny(w, {"unim", "unin", "unid"})) return true;
  if (StartsWithAny(w, {"uni", "use", "usu", "uti", "ute", "uto", "ura", "uro", "eu", "ewe", "one",
                        "once"})) {
    return false;
  }
  // A silent h: an hour, an honest man, an heir.
  if (StartsWithAny(w, {"hour", "honest", "honor", "honour", "heir"})) return true;
  return QStringLiteral("aeiou").contains(w[0]);
}

void LearnerRules::FindWrongArticles() {
  for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
    const QString article = tokens_[i].lower();
    if (article != "a" && article != "an") continue;
    const Token& next = tokens_[i + 1];
    if (!OnlyBlanksBetween(sentence_, tokens_[i], next)) continue;
    // Numbers, single letters and abbreviations are said in ways spelling
    // cannot tell (an MBA, a UFO, an 8).
    if (next.hasDigit || !next.hasLetter || next.length < 2) continue;
    if (next.text == next.text.toUpper()) continue;
    const bool vowel = StartsWithVowelSound(next.text);
    const QString& written = tokens_[i].text;
    if (article == "a" && vowel) {
      Mark(i, kAWhereAnIsNeeded, {written[0] + QStringLiteral("n")});
    } else if (article == "an" && !vowel) {
      Mark(i, kAnWhereAIsNeeded, {QString(written[0])});
    }
  }
}

QString LearnerRules::ThirdPersonForm(const QString& baseVerb) {
  const QString v = baseVerb.toLower();
  if (v == "be") return "is";
  if (v == "have") return "has";
  if (v.endsWith("s") || v.endsWith("x") || v.endsWith("z") || v.endsWith("ch") ||
      v.endsWith("sh") || v.endsWith("o")) {
    return v + "es";
  }
  if (v.size() > 1 && v.endsWith("y") && !QStringLiteral("aeiou").contains(v[v.size() - 2])) {
    return v.chopped(1) + "ies";
  }
  return v + "s";
}

void LearnerRules::FindBaseVerbsAfterHeSheIt() {
  static const QSet<QString> subjects = {"he", "she", "it"};
  for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
    if (!subjects.contains(tokens_[i].lower())) continue;
    if (i > 0 && BaseFormOpeners().contains(tokens_[i - 1].lower())) continue;
    size_t verb = i + 1;
    if (FrequencyAdverbs().contains(tokens_[verb].lower()) && verb + 1 < tokens_.size() &&
        OnlyBlanksBetween(sentence_, tokens_[verb - 1], tokens_[verb])) {
      ++verb;
    }
    if (!OnlyBlanksBetween(sentence_, tokens_[verb - 1], tokens_[verb])) continue;
    const QString word = tokens_[verb].lower();
    if (BaseVerbs().contains(word)) Mark(verb, kBaseVerbAfterHeSheIt, {ThirdPersonForm(word)});
  }
}

void LearnerRules::FindRepeatedWords() {
  // "had had" and "that that" are correct English.
  static const QSet<QString> allowedTwice = {"had", "that"};
  for (size_t i = 1; i < tokens_.size(); ++i) {
    const QString word = tokens_[i].lower();
    if (!tokens_[i].hasLetter || word != tokens_[i - 1].lower()) continue;
    if (allowedTwice.contains(word)) continue;
    if (!OnlyBlanksBetween(sentence_, tokens_[i - 1], tokens_[i])) continue;
    Mark(i, kRepeatedWord);
  }
}

void LearnerRules::FindMissingFullStop() {
  QString text = sentence_.trimmed();
  while (!text.isEmpty() && (text.endsWith('"') || text.endsWith('\'') || text.endsWith(')'))) {
    text.chop(1);
  }
  if (text.endsWith('.') || text.endsWith('?') || text.endsWith('!')) return;
  if (!tokens_.empty() && !taken_.back()) {
    Mark(tokens_.size() - 1, kMissingFullStop);
    return;
  }
  findings_.push_back({kMissingFullStop, 0, 0, QString(), {}});
}

}  // namespace vm::engine

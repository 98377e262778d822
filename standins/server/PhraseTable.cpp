#include "standins/server/PhraseTable.h"

#include <QHash>

namespace vm::standin {
namespace {

struct Phrase {
  const char* chinese;  // UTF-8
  const char* english;
};

// Greetings, classroom words and a few sayings a learner is likely to ask for.
constexpr Phrase kPhrases[] = {
    {"你好", "Hello"},
    {"早安", "Good morning"},
    {"午安", "Good afternoon"},
    {"晚安", "Good night"},
    {"謝謝", "Thank you"},
    {"謝謝你", "Thank you"},
    {"非常感謝", "Thank you very much"},
    {"不客氣", "You're welcome"},
    {"對不起", "I'm sorry"},
    {"沒關係", "It doesn't matter"},
    {"再見", "Goodbye"},
    {"請", "Please"},
    {"我愛你", "I love you"},
    {"我不知道", "I don't know"},
    {"我不懂", "I don't understand"},
    {"請再說一次", "Please say that again"},
    {"你叫什麼名字", "What is your name"},
    {"我的名字是", "My name is"},
    {"你好嗎", "How are you"},
    {"我很好", "I am fine"},
    {"多少錢", "How much is it"},
    {"現在幾點", "What time is it now"},
    {"今天", "today"},
    {"明天", "tomorrow"},
    {"昨天", "yesterday"},
    {"學生", "student"},
    {"老師", "teacher"},
    {"學校", "school"},
    {"朋友", "friend"},
    {"家人", "family"},
    {"英文", "English"},
    {"中文", "Chinese"},
    {"作文", "composition"},
    {"句子", "sentence"},
    {"文法", "grammar"},
    {"單字", "word"},
    {"練習", "practice"},
    {"考試", "examination"},
    {"作業", "homework"},
    {"圖書館", "library"},
    {"電腦", "computer"},
    {"手機", "mobile phone"},
    {"天氣", "weather"},
    {"今天天氣很好", "The weather is nice today"},
    {"生日快樂", "Happy birthday"},
    {"新年快樂", "Happy New Year"},
    {"恭喜", "Congratulations"},
    {"加油", "Keep it up"},
    {"祝你好運", "Good luck"},
    {"我同意", "I agree"},
    {"我不同意", "I disagree"},
    {"請幫我", "Please help me"},
    {"我需要幫助", "I need help"},
    {"你會說英文嗎", "Do you speak English"},
    {"我正在學英文", "I am learning English"},
    {"我喜歡讀書", "I like reading"},
    {"我肚子餓了", "I am hungry"},
    {"我累了", "I am tired"},
    {"洗手間在哪裡", "Where is the restroom"},
    {"熟能生巧", "Practice makes perfect"},
    {"一石二鳥", "Kill two birds with one stone"},
    {"入境隨俗", "When in Rome, do as the Romans do"},
    {"有志者事竟成", "Where there is a will, there is a way"},
    {"時間就是金錢", "Time is money"},
};

const QHash<QString, QString>& phraseIndex() {
  static const QHash<QString, QString> index = [] {
    QHash<QString, QString> built;
    for (const Phrase& phrase : kPhrases)
      built.insert(QString::fromUtf8(phrase.chinese), QString::fromUtf8(phrase.english));
    return built;
  }();
  return index;
}

QString normalised(const QString& text) {
  static const QString closingMarks = QString::fromUtf8("。！？，；.!?,;");
  QString key;
  for (QChar c : text)
    if (!c.isSpace()) key.append(c);
  while (!key.isEmpty() && closingMarks.contains(key.back())) key.chop(1);
  return key;
}

}  // namespace

QString TranslatePhrase(const QString& chinese) { return phraseIndex().value(normalised(chinese)); }

}  // namespace vm::standin

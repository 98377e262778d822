#pragma once
#include <QString>
#include <functional>

namespace vm {

// The hint that stands in the remark box until the learner writes.
inline const QString kFeedbackHint = QStringLiteral(
    u"請在此鍵入您的說明。(勿超過200字元)\r\n"
    u"您送出的句子及說明會傳回伺服器，作為系統改進的參考\r\n"
    u"您的個人資料不會被傳送出去。");

// The remark box takes at most this many characters; a remark longer than
// the send limit is refused (each character counts one whatever its width).
inline constexpr int kRemarkInputLimit = 200;
inline constexpr int kRemarkSendLimit = 100;
inline constexpr int kEmailInputLimit = 120;

// The last checked sentence and its error code, as the sentence check left
// them in registry.set (keys `sentence` and `errcode`).
struct FeedbackSource {
  QString sentence;
  QString errcode;
};
FeedbackSource ReadFeedbackSource();

// What the learner has filled in.
struct FeedbackInput {
  QString remark;            // as typed, line ends CR LF
  bool wantsAnswer = false;  // optNeedRes(1): an answer by e-mail
  QString email;             // as typed
};

// The remark box is empty (but for blanks and line ends) or still holds the
// hint.
bool IsEmptyOrHint(const QString& remark);

// Characters of a text, each counting one.
int CharacterCount(const QString& text);

// Sends the feedback (OpenWithBrowserForFeedback). In order: with an answer
// wanted the address must pass IsValidEmail (message 8); the remark must not
// be empty or the hint (9) nor longer than the limit (10); the server must be
// reachable (1). Then the page is posted through `post`, the keys `sentence`
// and `errcode` of registry.set are emptied and message 11 confirms. A
// refusal changes nothing and answers false; so does a post that did not
// reach the server or that the server did not answer with OK (message 1, as
// for a server out of reach). True once sent: the window closes.
// `post` answers true only when the server answered the page's post with OK.
using FeedbackPost = std::function<bool(const QString& page)>;
bool SendFeedback(const FeedbackSource& source, const FeedbackInput& input,
                  const FeedbackPost& post);

}  // namespace vm

#pragma once
#include <QString>

namespace vm {

// The own-topic dialog's logic, without the dialog.

// The most characters a title may have.
inline constexpr int kOwnTopicTitleMaxLength = 120;

// The title the dialog proposes: today's date as eight digits followed by
// "我的短文".
QString DefaultOwnTopicTitle();

// OK: the typed title without the upload's "<@>" marker, trimmed (the
// default title of this moment when that leaves nothing), becomes
// CurrentWorkTitle; the practice becomes an own topic (SelfTopicMode) with a
// new work id (CurrentWorkId), and no fresh report stands (EssayResultFresh
// false). Answers the title.
QString BeginOwnTopic(const QString& typedTitle);

// Cancel shows the topic chooser again only in the campus edition, and only
// when its assignment list could be fetched.
bool ChooserFollowsCancel();

}  // namespace vm

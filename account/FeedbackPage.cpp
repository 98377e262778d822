/*
 * Builds the feedback page from the learner's remark and address, the values in source and the
 * UserPno held at the moment of the call, handing each text on unchanged to BuildHiddenFormPage.
 */
#include "account/FeedbackPage.h"

#include "startup/AppState.h"
#include "startup/HiddenFormPage.h"

namespace vm {

QString BuildFeedbackPage(const FeedbackSource& source, const QString& remark,
                          const QString& address) {
  return BuildHiddenFormPage("p_feedback.asp", {{"pno", App().account.UserPno},
                                                {"errcode", source.errcode},
                                                {"sentence", source.sentence},
                                                {"remarks", remark},
                                                {"email", address}});
}

}  // namespace vm

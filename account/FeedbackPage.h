#pragma once
#include <QString>

#include "account/FeedbackForm.h"

namespace vm {

// The page that posts the feedback to "p_feedback.asp": the hidden-form page
// (BuildHiddenFormPage) with the fields `key`, `pno` (UserPno), `errcode`,
// `sentence`, `remarks` and `email`, in this order, so the server receives
// exactly the text.
QString BuildFeedbackPage(const FeedbackSource& source, const QString& remark,
                          const QString& address);

}  // namespace vm

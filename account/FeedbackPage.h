#pragma once
#include <QString>

#include "account/FeedbackForm.h"

namespace vm {

// The page that posts the feedback: a Big5 page with the form `frmPost`
// (POST to ServerUrlRoot + "p_feedback.asp", no closing tag) holding the
// hidden fields `key`, `pno` (UserPno), `errcode`, `sentence`, `remarks` and
// `email`, in this order; every line ends with CR LF. Each value is written
// as HTML attribute text, so the server receives exactly the text.
QString BuildFeedbackPage(const FeedbackSource& source, const QString& remark,
                          const QString& address);

// A text as the value of an attribute between single quotes.
QString HtmlAttributeText(const QString& text);

}  // namespace vm

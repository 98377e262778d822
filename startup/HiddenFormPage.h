#pragma once
#include <QString>

#include "startup/ServerRequest.h"

namespace vm {

// The page that a browser control submits to post a form to the server: a
// Big5 page with the form `frmPost` (POST to ServerUrlRoot + `serverPage`,
// no closing tag) holding the hidden field `key` (the client key) and then
// `fields` in the order given; every line ends with CR LF. The address and
// every value are written with HtmlFieldValue, so the server receives
// exactly the text.
QString BuildHiddenFormPage(const QString& serverPage, const FormFields& fields);

}  // namespace vm

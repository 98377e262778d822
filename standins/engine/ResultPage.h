#pragma once
#include <QByteArray>
#include <QString>

#include "standins/engine/CheckResult.h"

namespace vm::engine {

// The text a correct sentence's page carries; the essay check looks for it to
// tell a clean page from one that shows a problem.
inline const QString kNoErrorText = QString::fromUtf8("本句子沒有發現錯誤");

// The result page of a check: the sentence with its marked parts, the verdict
// and an explanation of every problem in Traditional Chinese. Declares Big5.
QString BuildResultPage(const CheckResult& result);

// The head, style and closing tags of a result page around a page body: the
// essay check uploads only a page's body, and the stored page is shown in it.
QString ResultPageFrame(const QString& body);

// The page as the local engine's file holds it: Big5, after a leading line
// break (the client's reader skips the file's first two bytes).
QByteArray ResultPageFileBytes(const CheckResult& result);

}  // namespace vm::engine

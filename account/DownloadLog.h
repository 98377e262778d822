#pragma once
#include <QString>

namespace vm {

// debug.log in the program folder keeps the last reply of the last download
// for inspection: it is written anew for every reply, in the system code
// page with CR LF line ends: a rule of 41 "=" after an apostrophe, the line
// "' 呼叫下載 <table> 程序", the rule, the reply as received and the rule.
// Only the server's reply goes there (never the request and its client key);
// the file is readable by the learner alone. A folder that cannot be
// written leaves no log and no message.
void WriteDownloadLog(const QString& tableName, const QString& reply);

// Adds "' " and `line` after the last reply: why a download gave up.
void AppendDownloadLogLine(const QString& line);

// The path of the log; empty while the program folder is not known.
QString DownloadLogPath();

}  // namespace vm

#pragma once
#include <QString>

namespace vm {

// debug.log in the learner's data folder (velmora/debug.log) keeps the last
// reply of the last download for inspection: it is written anew for every
// reply, in the system code page with CR LF line ends: a rule of 41 "=" after
// an apostrophe, the line "' 呼叫下載 <table> 程序", the rule, the reply as
// received and the rule. The replies hold the learner's own sentences, so the
// file is theirs alone: mode 0600, never written through a link (what stands
// there otherwise is replaced). Only the server's reply goes there (never the
// request and its client key). A log that cannot be written is left out
// without a message.
void WriteDownloadLog(const QString& tableName, const QString& reply);

// Adds "' " and `line` after the last reply: why a download gave up.
void AppendDownloadLogLine(const QString& line);

// Adds "' " and `line` to the log for the rest of this start: every reply
// written later in the same log comes after it. For what the learner's
// support must still find after a download (a row set apart, an update left
// as it was).
void NoteInDownloadLog(const QString& line);

// The path of the log; empty while the base folder is not known.
QString DownloadLogPath();

}  // namespace vm

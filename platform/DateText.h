#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

namespace vm {

// Dates written as digits: a four-digit year, the separator, the month, the
// separator and the day. `padded` dates give month and day two digits each
// ("2014-03-02"); the others one or two ("2014/3/2"). Reading takes the whole
// text in exactly that form and answers an invalid date for anything else.
// Rows are read and written by the thousand in a synchronisation, so these
// go without the general date parser and formatter.
QDate ReadDateText(QStringView text, QChar separator, bool padded);
QString WriteDateText(const QDate& date, QChar separator, bool padded);

}  // namespace vm

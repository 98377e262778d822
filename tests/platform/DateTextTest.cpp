/*
 * Checks that a date is read from text only in the exact form set by a separator and a padding
 * flag, and is written back in that form, with an invalid date written as empty text.
 */
#include <gtest/gtest.h>

#include "platform/DateText.h"

namespace vm {

// The general date parser's own answers for these forms, which the records
// and the server's pages have always used.
TEST(DateText, ReadsOnlyTheWholeFormOfItsSeparatorAndWidth) {
  struct Case {
    const char* text;
    char separator;
    // True demands two digits for month and day, so "2014-3-2" fails; false takes one or two, but
    // not the three of "2014/3/002".
    bool padded;
    // A default QDate is invalid and marks text that must be refused.
    QDate date;
  };
  const Case cases[] = {
      {"2014-03-02", '-', true, QDate(2014, 3, 2)},  {"2014-3-2", '-', true, QDate()},
      {"2014-03-2", '-', true, QDate()},             {"2014/3/2", '/', false, QDate(2014, 3, 2)},
      {"2014/03/02", '/', false, QDate(2014, 3, 2)}, {"2014/3/002", '/', false, QDate()},
      {"2014/3/2 ", '/', false, QDate()},            {" 2014/3/2", '/', false, QDate()},
      {"14/3/2", '/', false, QDate()},               {"02014/3/2", '/', false, QDate()},
      {"2014/13/2", '/', false, QDate()},            {"2014/2/30", '/', false, QDate()},
      {"2014-03-02", '/', false, QDate()},           {"2014/3/2x", '/', false, QDate()},
      {"", '-', true, QDate()},                      {"2014-03-", '-', true, QDate()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDateText(QString::fromLatin1(c.text), QLatin1Char(c.separator), c.padded), c.date)
        << c.text;
  }
  // Full-width digits count as digits in Unicode yet are refused; they stand outside the table
  // because its texts go through fromLatin1.
  EXPECT_EQ(ReadDateText(QStringLiteral("２０１４/3/2"), QLatin1Char('/'), false), QDate());
}

TEST(DateText, WritesPaddedAndShortForms) {
  EXPECT_EQ(WriteDateText(QDate(2014, 3, 2), QLatin1Char('-'), true), "2014-03-02");
  EXPECT_EQ(WriteDateText(QDate(2014, 3, 2), QLatin1Char('/'), false), "2014/3/2");
  EXPECT_EQ(WriteDateText(QDate(2026, 12, 18), QLatin1Char('/'), false), "2026/12/18");
  EXPECT_EQ(WriteDateText(QDate(), QLatin1Char('-'), true), "");
}

}  // namespace vm

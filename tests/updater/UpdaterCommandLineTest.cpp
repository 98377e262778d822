/*
 * Checks with tables of cases how a command line becomes a product, address and file, and how byte
 * counts become a percent and a bar width. Clock and base folder are passed in, so stamps and
 * paths are the same on each run.
 */
#include <gtest/gtest.h>

#include "updater/ProgressDisplay.h"
#include "updater/UpdaterCommandLine.h"

namespace vm {
namespace {

const QDateTime kNow(QDate(2006, 1, 1), QTime(0, 0, 10));
const QString kStamp = "1000001";

// msiCode only says whether a product code is set, not which one.
struct CommandLineCase {
  QStringList arguments;
  QString url;  // without the stamp; empty when no download
  QString file;
  QString displayName;
  bool msiCode;
};

TEST(UpdaterCommandLineTest, ChoosesProductAddressAndFileByModeWordAndHost) {
  const QString def = DefaultUpdateServerRoot();
  // The part before the underscore picks the product and the part after it the action. Case
  // counts: VLM gets an address but no display name. With lxm an unknown action still means an
  // update, while with vlm it leaves address and file empty.
  const std::vector<CommandLineCase> cases = {
      {{"vlm_updater", "h.example"},
       "http://h.example/updater.asp?updater=vlm&act=updater&v=",
       "/base/vlmmain.exe",
       "Velmora ",
       true},
      {{"vlm_reinstaller", "h.example/update"},
       "http://h.example/update/updater.asp?updater=vlm&act=installer&v=",
       "/base/setup.exe",
       "Velmora ",
       true},
      {{"lxm_updater", "h"},
       "http://h/updater.asp?updater=lxm&act=updater&v=",
       "/base/Lexomir.exe",
       "引擎",
       false},
      {{"lxm_whatever", "h"},
       "http://h/updater.asp?updater=lxm&act=updater&v=",
       "/base/Lexomir.exe",
       "引擎",
       false},
      {{"VLM_updater", "h"},
       "http://h/updater.asp?updater=VLM&act=updater&v=",
       "/base/VLMmain.exe",
       "",
       false},
      {{"abc_reinstaller", "h"},
       "http://h/updater.asp?updater=abc&act=installer&v=",
       "/base/abc_setup.exe",
       "",
       false},
      {{"vlm_nothing", "h"}, "", "", "Velmora ", true},
      // No host, or an empty one: the built-in root.
      {{"vlm_updater"},
       def + "updater.asp?updater=vlm&act=updater&v=",
       "/base/vlmmain.exe",
       "Velmora ",
       true},
      {{"vlm_updater", ""},
       def + "updater.asp?updater=vlm&act=updater&v=",
       "/base/vlmmain.exe",
       "Velmora ",
       true},
      // A prefix that could change the query or the folder names no package.
      {{"../_updater", "h"}, "", "", "", false},
      {{"a&b_updater", "h"}, "", "", "", false},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const auto values = ReadUpdaterCommandLine(c.arguments, "/base", kNow);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->UpdateMode, c.arguments.first());
    // Without a download the address must be wholly empty, not a bare stamp.
    EXPECT_EQ(values->DownloadUrl, c.url.isEmpty() ? QString() : c.url + kStamp);
    EXPECT_EQ(values->DownloadFile, c.file);
    EXPECT_EQ(values->ProductDisplayName, c.displayName);
    EXPECT_EQ(!values->ProductMsiCode.isEmpty(), c.msiCode);
  }
}

TEST(UpdaterCommandLineTest, EmptyCommandLineEndsAtOnce) {
  // A command line of empty words counts as none, whereas an empty host after a mode word is
  // accepted above.
  EXPECT_FALSE(ReadUpdaterCommandLine({}, "/base", kNow));
  EXPECT_FALSE(ReadUpdaterCommandLine({"", ""}, "/base", kNow));
}

TEST(UpdaterCommandLineTest, StampCountsWallClockSecondsSince2006) {
  // The stamp is the seconds followed by 00001: 10 gives 1000001, and a full day of 86400 gives
  // 8640000001, which no longer fits in 32 bits.
  EXPECT_EQ(GetUniqueStamp(kNow), "1000001");
  EXPECT_EQ(GetUniqueStamp(QDateTime(QDate(2006, 1, 2), QTime(0, 0, 0))), "8640000001");
}

struct ProgressCase {
  long long in, total;
  bool shown;
  int percent, widthTwips;
};

TEST(UpdaterCommandLineTest, ProgressShowsRoundedPercentAndNarrowerInnerBar) {
  // The width comes from the unrounded share of a 5250 twip track: 1 of 8 is 656.25, so 656, where
  // the rounded 12 % would give 630. More bytes than the total, a negative count or a zero total
  // give no display.
  const std::vector<ProgressCase> cases = {
      {0, 100, true, 0, 0},      {1, 8, true, 12, 656},        // 12.5 % rounds to even: 12
      {3, 8, true, 38, 1969},                                  // 37.5 % rounds to even: 38
      {1, 4, true, 25, 1312},                                  // 1312.5 twips round to even: 1312
      {3, 4, true, 75, 3938},                                  // 3937.5 twips round to even: 3938
      {50, 100, true, 50, 2625}, {100, 100, true, 100, 5220},  // 30 twips narrower than the track
      {101, 100, false, 0, 0},   {-1, 100, false, 0, 0},      {0, 0, false, 0, 0},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " of " << c.total);
    const auto display = ComputeProgress(c.in, c.total);
    ASSERT_EQ(display.has_value(), c.shown);
    // The assertion above has matched presence with the case, so a missing display is the expected
    // one and has no numbers to compare.
    if (!display) continue;
    EXPECT_EQ(display->percent, c.percent);
    EXPECT_EQ(display->innerWidthTwips, c.widthTwips);
  }
}

}  // namespace
}  // namespace vm

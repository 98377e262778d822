// The local server stays small and responsive under load: what it keeps of
// the requests is bounded and holds no password, and password guessing is
// slowed per account.
#include <atomic>
#include <future>
#include <thread>

#include "standins/server/PasswordThrottle.h"
#include "standins/server/ReceivedLog.h"
#include "tests/server/ServerFixture.h"

namespace vm::test {
namespace {

using standin::FormRequest;
using standin::PasswordThrottle;
using standin::ReceivedLog;

FormRequest requestWithBody(const QByteArray& body) {
  FormRequest request;
  request.method = "POST";
  request.path = "/p_update_err_rec.asp";
  request.page = "p_update_err_rec.asp";
  request.rawBody = body;
  request.fields = standin::DecodeFormFields(body);
  return request;
}

TEST(ReceivedLogTest, LargeBodiesAreKeptCutShortWithinTheByteBudget) {
  // Sixty uploads of 15 MB once took the server from 232 MB to 2 GB.
  const QByteArray big = "key=k&pno=1&ls=" + QByteArray(15 * 1024 * 1024, 'x');
  const FormRequest upload = requestWithBody(big);
  ReceivedLog log;
  for (int i = 0; i < 60; ++i) log.Add(upload);
  EXPECT_LE(log.KeptBytes(), ReceivedLog::kDefaultByteBudget);
  const std::vector<FormRequest> kept = log.All();
  ASSERT_FALSE(kept.empty());
  for (const FormRequest& request : kept) {
    EXPECT_TRUE(request.cut);
    EXPECT_LE(request.rawBody.size(), ReceivedLog::kKeptBytes);
    // The first fields are still there to be asked for.
    EXPECT_EQ(request.Value("pno"), "1");
  }

  // Small requests are kept whole; the oldest go first once over the budget.
  ReceivedLog small(1000, 4096);
  for (int i = 0; i < 100; ++i) small.Add(requestWithBody("key=k&n=" + QByteArray::number(i)));
  EXPECT_LE(small.KeptBytes(), 4096u);
  EXPECT_FALSE(small.Last()->cut);
  EXPECT_EQ(small.Last()->Value("n"), "99");
  EXPECT_LT(small.Count(), 100);
}

TEST(ReceivedLogTest, PasswordsAreNeverKeptOnlyTheirDigest) {
  struct Case {
    const char* body;
    const char* secretName;
    const char* secret;
  };
  const std::vector<Case> cases = {
      {"key=k&pno=12345678&pw=Hunter22", "pw", "Hunter22"},
      {"key=k&login=student01&password=mine1234&x=1", "password", "mine1234"},
      {"key=k&login=student01&Password=p%41ss", "Password", "pAss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ReceivedLog log;
    log.Add(requestWithBody(c.body));
    const FormRequest kept = *log.Last();
    EXPECT_FALSE(kept.rawBody.contains(c.secret));
    EXPECT_TRUE(kept.rawBody.contains(QByteArray(c.secretName) + "="));
    EXPECT_TRUE(kept.Has(c.secretName));
    EXPECT_TRUE(kept.Value(c.secretName).isEmpty());
    EXPECT_TRUE(kept.SecretWas(c.secretName, c.secret));
    EXPECT_FALSE(kept.SecretWas(c.secretName, QString(c.secret) + "x"));
  }
}

TEST(PasswordThrottleTest, BackOffStartsAfterRepeatedFailuresGrowsAndEndsOnSuccess) {
  PasswordThrottle throttle;
  const auto t0 = PasswordThrottle::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < PasswordThrottle::kFreeFailures; ++i) {
    EXPECT_TRUE(throttle.MayCheck("a", t0));
    throttle.RecordFailure("a", t0);
  }
  EXPECT_TRUE(throttle.MayCheck("a", t0));
  throttle.RecordFailure("a", t0);  // one too many: the back-off starts
  EXPECT_FALSE(throttle.MayCheck("a", t0));
  EXPECT_TRUE(throttle.MayCheck("b", t0));  // other accounts are not held up
  const auto t1 = t0 + PasswordThrottle::kFirstBackOff;
  EXPECT_TRUE(throttle.MayCheck("a", t1));
  throttle.RecordFailure("a", t1);  // the next failure doubles it
  EXPECT_FALSE(throttle.MayCheck("a", t1 + PasswordThrottle::kFirstBackOff));
  EXPECT_TRUE(throttle.MayCheck("a", t1 + 2 * PasswordThrottle::kFirstBackOff));
  for (int i = 0; i < 20; ++i) throttle.RecordFailure("a", t1);
  EXPECT_TRUE(throttle.MayCheck("a", t1 + PasswordThrottle::kLongestBackOff));
  throttle.RecordSuccess("a");
  EXPECT_TRUE(throttle.MayCheck("a", t1));
}

using PasswordGuessingTest = ServerTest;

TEST_F(PasswordGuessingTest, AnAccountUnderAGuessingBurstRefusesEvenTheRightPasswordForAWhile) {
  ASSERT_TRUE(server_->AddAccount("12345678", "secret7"));
  ASSERT_TRUE(server_->AddAccount("87654321", "other99"));
  for (int i = 0; i <= PasswordThrottle::kFreeFailures; ++i)
    EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=12345678&pw=guess" + QByteArray::number(i)).body,
              "ERR_WRONG_PASSWORD");
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=12345678&pw=secret7").body, "ERR_WRONG_PASSWORD");
  EXPECT_EQ(Post("p_getauthwithpw.asp", "pno=87654321&pw=other99").body, "OK_");
  // What the server remembers of the burst holds no password.
  for (const FormRequest& request : server_->Received())
    EXPECT_FALSE(request.rawBody.contains("secret7") || request.rawBody.contains("guess"));
}

using DataLockTest = ServerTest;

TEST_F(DataLockTest, PagesThatTouchNoDataAnswerWhileAnotherHoldsTheData) {
  std::promise<void> holding;
  std::atomic<bool> release{false};
  std::atomic<bool> stillHolding{true};
  std::thread holder([&] {
    server_->WithDatabase([&](Database&) {
      holding.set_value();
      // Held until the test lets go, or at most ten seconds.
      for (int i = 0; i < 10000 && !release; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stillHolding = false;
    });
  });
  holding.get_future().wait();
  const RawReply reply = Post("p_getconn.asp");
  const bool answeredWhileHeld = stillHolding;
  release = true;
  holder.join();
  EXPECT_TRUE(answeredWhileHeld);
  EXPECT_TRUE(reply.Text().startsWith("ONLINE"));
}

}  // namespace
}  // namespace vm::test

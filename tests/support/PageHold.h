#pragma once
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "standins/server/LocalServer.h"

namespace vm::test {

// Makes the local server half-working: every request to the pages named (or,
// with AllBut, to every other page; or those a rule picks) is held without an
// answer until the hold ends, and the held requests then go at once, so the
// server stops promptly. One hold per server at a time; it must end before
// the server stops.
class PageHold {
 public:
  // Whether to hold a request for `page`; it runs on the server's thread
  // before the page answers, so it may also make the page slow.
  using Rule = std::function<bool(const QString& page)>;

  PageHold(standin::LocalServer& server, const QStringList& pages, bool allBut = false)
      : PageHold(server, [pages, allBut](const QString& asked) {
          return pages.contains(asked) != allBut;
        }) {}
  PageHold(standin::LocalServer& server, Rule holds) : state_(std::make_shared<State>()) {
    server.SetBeforeAnswer([state = state_, holds](const QString& asked) {
      if (!holds(asked)) return;
      std::unique_lock<std::mutex> guard(state->lock);
      ++state->held;
      state->released.wait(guard, [&state] { return state->ending; });
    });
  }
  static std::unique_ptr<PageHold> AllBut(standin::LocalServer& server, const QStringList& pages) {
    return std::make_unique<PageHold>(server, pages, true);
  }
  ~PageHold() {
    {
      std::lock_guard<std::mutex> guard(state_->lock);
      state_->ending = true;
    }
    state_->released.notify_all();
  }
  PageHold(const PageHold&) = delete;
  PageHold& operator=(const PageHold&) = delete;

  // Requests held so far.
  int Held() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->held;
  }

 private:
  struct State {
    std::mutex lock;
    std::condition_variable released;
    bool ending = false;
    int held = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace vm::test

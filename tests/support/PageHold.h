#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "standins/server/LocalServer.h"

namespace vm::test {

// Makes the local server half-working: every request to the pages named (or,
// with AllBut, to every other page; or as a rule says) is held without an answer until the hold
// ends, and the held requests then go at once, so the server stops promptly.
// One hold per server at a time; it must end before the server stops.
class PageHold {
 public:
  // Whether to hold a request: the page and how many requests of that page
  // came so far, this one included (2: the second version request).
  using Rule = std::function<bool(const QString& page, int nth)>;

  PageHold(standin::LocalServer& server, const QStringList& pages, bool allBut = false)
      : PageHold(server, [pages, allBut](const QString& asked, int) {
          return pages.contains(asked) != allBut;
        }) {}
  PageHold(standin::LocalServer& server, Rule holds) : state_(std::make_shared<State>()) {
    server.SetBeforeAnswer([state = state_, holds](const QString& asked) {
      std::unique_lock<std::mutex> guard(state->lock);
      if (!holds(asked, ++state->asked[asked])) return;
      ++state->held;
      state->released.wait(guard, [&state] { return state->ending; });
    });
  }
  static std::unique_ptr<PageHold> AllBut(standin::LocalServer& server, const QStringList& pages) {
    return std::make_unique<PageHold>(server, pages, true);
  }
  // Every request after the first `answered` requests of `page` is held.
  static std::unique_ptr<PageHold> After(standin::LocalServer& server, const QString& page,
                                         int answered) {
    return std::make_unique<PageHold>(server, [page, answered](const QString& asked, int nth) {
      return asked == page && nth > answered;
    });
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
    std::map<QString, int> asked;
  };
  std::shared_ptr<State> state_;
};

// Makes the local server slow: every page but those named answers `late`
// after it was asked; requests still waiting go at once when the delay ends,
// so the server stops promptly. It takes the server's one hook, as PageHold.
class PageDelay {
 public:
  PageDelay(standin::LocalServer& server, std::chrono::milliseconds late,
            const QStringList& onTime = {})
      : state_(std::make_shared<State>()) {
    server.SetBeforeAnswer([state = state_, late, onTime](const QString& asked) {
      if (onTime.contains(asked)) return;
      std::unique_lock<std::mutex> guard(state->lock);
      state->released.wait_for(guard, late, [&state] { return state->ending; });
    });
  }
  ~PageDelay() {
    {
      std::lock_guard<std::mutex> guard(state_->lock);
      state_->ending = true;
    }
    state_->released.notify_all();
  }
  PageDelay(const PageDelay&) = delete;
  PageDelay& operator=(const PageDelay&) = delete;

 private:
  struct State {
    std::mutex lock;
    std::condition_variable released;
    bool ending = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace vm::test

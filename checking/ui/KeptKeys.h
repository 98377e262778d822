#pragma once
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace vm {

// Keys the learner types while work under way has taken the main bar away
// (parked, disabled) would go to a wait box, to the splash or nowhere. While
// a KeptKeys lives they are kept instead, in order, Enter included, for the
// bar's input box to take once the bar is back. Keys for a box that asks the
// learner something (modal), for another window, and for a bar that can
// take them go their way.
class KeptKeys : public QObject {
 public:
  explicit KeptKeys(QWidget* bar);
  ~KeptKeys() override;
  KeptKeys(const KeptKeys&) = delete;
  KeptKeys& operator=(const KeptKeys&) = delete;

  // The key presses kept so far; none are kept from then on.
  std::vector<std::unique_ptr<QKeyEvent>> Take();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool barTakesKeys() const;

  QPointer<QWidget> bar_;
  bool keeping_ = true;
  std::vector<std::unique_ptr<QKeyEvent>> keys_;
};

}  // namespace vm

#pragma once
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace vm {

// Keys the learner types while work under way has the main bar parked would
// go to its wait box, to the splash or nowhere. While a KeptKeys lives they
// are kept instead, in order, Enter included, for the bar's input box to
// take once the bar is back. Keys for a box that asks the learner something
// (modal) and for other windows go their way, and so does every key while
// the bar is not parked.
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
  QPointer<QWidget> bar_;
  bool keeping_ = true;
  std::vector<std::unique_ptr<QKeyEvent>> keys_;
};

}  // namespace vm

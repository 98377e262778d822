#include "startup/ui/KeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "startup/skin/InputFilters.h"

namespace vm {

void KeyFilter::InstallLoginFilter(QWidget* box, const QString& caseMode, bool allowSpace) {
  new KeyFilter(box, Kind::Login, caseMode, allowSpace);
}

void KeyFilter::InstallEssayFilter(QWidget* box) { new KeyFilter(box, Kind::Essay, {}, false); }

KeyFilter::KeyFilter(QWidget* box, Kind kind, const QString& caseMode, bool allowSpace)
    : QObject(box), kind_(kind), caseMode_(caseMode), allowSpace_(allowSpace) {
  box->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || retyping_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (kind_ == Kind::Essay)
    return FilterEssayKeyCode(WindowsKeyCode(key->key(), key->modifiers() & Qt::KeypadModifier)) ==
           0;

  // Only keys that type a character are filtered, as with a key-press event:
  // moving keys, Delete and the focus keys never reach the filter.
  int code = key->matches(QKeySequence::Paste)
                 ? 22
                 : (key->text().size() == 1 ? key->text()[0].unicode() : -1);
  if (code < 0 || code == 127 || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
    return false;
  int16_t kept =
      code > 0x7FFF ? 0 : FilterLoginKey(static_cast<int16_t>(code), caseMode_, allowSpace_);
  if (kept == 0) return true;
  if (kept == code) return false;
  // The case changed: the box gets the changed letter instead.
  QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(kept)));
  retyping_ = true;
  QCoreApplication::sendEvent(watched, &changed);
  retyping_ = false;
  return true;
}

}  // namespace vm

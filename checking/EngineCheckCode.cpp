/*
 * Makes and verifies codes through one shared formula, so a change to it reaches both sides.
 */
#include "checking/EngineCheckCode.h"

#include <QRandomGenerator>

namespace vm {
namespace {

// The two check digits of a four-digit head.
int CheckDigitsOf(int head) { return (head * 37 + 11) % 97; }

}  // namespace

QString MakeEngineCheckCode() {
  const int head = static_cast<int>(QRandomGenerator::global()->bounded(10000));
  // Head 42 gives 1565 % 97 = 13, so "004213"; the zero padding keeps the length at six.
  return QString("%1%2").arg(head, 4, 10, QChar('0')).arg(CheckDigitsOf(head), 2, 10, QChar('0'));
}

bool IsValidEngineCheckCode(const QString& code) {
  if (code.size() != 6) return false;
  for (QChar c : code) {
    if (c < QChar('0') || c > QChar('9')) return false;
  }
  return CheckDigitsOf(code.left(4).toInt()) == code.mid(4).toInt();
}

}  // namespace vm

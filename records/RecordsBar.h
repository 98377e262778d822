#pragma once
#include <QString>
#include <QtGlobal>

namespace vm {

// What the learner's record windows need of the main bar: its input box and
// sentence check for a re-check, and its place for parking while the daily
// record is rebuilt. The main bar's adapter implements it; tests use a fake.
class RecordsBar {
 public:
  virtual ~RecordsBar() = default;

  // The input box: its whole text, a selection, the selection's font and
  // colour (0xRRGGBB).
  virtual void SetInputText(const QString& text) = 0;
  virtual void SetInputSelection(int start, int length) = 0;
  virtual void SetInputSelFontName(const QString& name) = 0;
  virtual void SetInputSelColor(quint32 rgb) = 0;
  // Checks the text of the input box; returns when the result is in or the
  // wait has timed out (false when a check was already running).
  virtual bool PassStringToEngine() = 0;

  // Moves the bar off screen, remembering its Left; Unpark puts it back.
  virtual void Park() = 0;
  virtual void Unpark() = 0;
};

}  // namespace vm

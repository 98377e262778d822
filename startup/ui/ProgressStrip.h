#pragma once
#include <QLabel>
#include <QRectF>
#include <QString>
#include <QTimer>

namespace vm {

// The wait bar of the message box and of the splash (picProgress): a track
// with an inner strip along which a highlight moves 200 twips every 30 ms and
// re-enters from the left once it has passed the track's width.
class ProgressStrip : public QLabel {
  Q_OBJECT
 public:
  // `pictures` names the set ("wait" or "splash": <set>_track, <set>_inner,
  // <set>_flash); places and sizes in twips, the inner strip's relative to
  // the track.
  ProgressStrip(QWidget* parent, const QString& pictures, const QRectF& track, const QRectF& inner);

  void Start();
  // Stops the highlight and puts it back at its start.
  void Stop();

  static constexpr int kIntervalMs = 30;

 private:
  void moveFlash();

  QLabel* flash_;
  QTimer timer_;
  int trackWidth_;
  int flashLeft_;
};

}  // namespace vm

#pragma once

#include <QObject>

class QSocketNotifier;

namespace paytrans {

// The signals that ask the program to end (see CatchTerminationSignals),
// reported as Received on the thread that made this object, one at a time.
// Catches them itself, in case nothing did before.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  void Received(int signal);

 private:
  void Read();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_;
};

}  // namespace paytrans

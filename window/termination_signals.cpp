/*
 * Carries termination signals into the Qt event loop through a pipe: its write end is handed to
 * the platform code, and a notifier drains the other.
 */
#include "window/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <stdexcept>

#include "platform/termination_signals.h"

namespace paytrans {

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // Without O_NONBLOCK, Read's loop would hang on the emptied pipe.
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("the signal pipe cannot be made");
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
  NotifyTerminationTo(pipe_[1]);
  CatchTerminationSignals();
}

TerminationSignals::~TerminationSignals() {
  // Withdraws the descriptor before it is closed.
  NotifyTerminationTo(-1);
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void TerminationSignals::Read() {
  unsigned char number = 0;
  while (::read(pipe_[0], &number, 1) == 1) emit Received(number);
}

}  // namespace paytrans

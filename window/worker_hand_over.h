#pragma once

// What passes between the window's thread and its worker goes through Qt's
// thread pool and event queue, under Qt's own futex-based locks, which
// ThreadSanitizer cannot see (Qt is not built with it). These calls tell it
// what those locks guarantee: everything a thread did before it handed work
// over is done before the work starts on the other thread. Outside a
// ThreadSanitizer build they do nothing.
namespace paytrans {

// Called by the handing thread just before it gives work to Qt.
void ReleaseHandOver();

// Called first thing in the handed work, on the receiving thread.
void AcquireHandOver();

// While one lives, ThreadSanitizer does not record this thread's writes: for
// Qt's copy of the handed work into its own queue, which the other thread
// reads under Qt's lock.
class UnrecordedWrites {
 public:
  UnrecordedWrites();
  ~UnrecordedWrites();
  UnrecordedWrites(const UnrecordedWrites&) = delete;
  UnrecordedWrites& operator=(const UnrecordedWrites&) = delete;
};

}  // namespace paytrans

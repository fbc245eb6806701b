/*
 * Tells ThreadSanitizer about the ordering between two threads when the build uses it; otherwise
 * the same functions are defined empty, so callers need no conditionals.
 */
#include "window/worker_hand_over.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PAYTRANS_TSAN_HAND_OVER
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define PAYTRANS_TSAN_HAND_OVER
#endif

#ifdef PAYTRANS_TSAN_HAND_OVER
#include <sanitizer/tsan_interface.h>

// ThreadSanitizer's dynamic annotations, which its runtime provides.
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace paytrans {

#ifdef PAYTRANS_TSAN_HAND_OVER

namespace {
// The one synchronisation point of every hand-over, both ways.
char handOver;
}  // namespace

// Only the address of handOver matters, never its value: an acquire picks up whatever earlier
// releases on that same address published.
void ReleaseHandOver() { __tsan_release(&handOver); }
void AcquireHandOver() { __tsan_acquire(&handOver); }
// The ignore state belongs to the calling thread, so construct and destroy the object on one
// thread.
UnrecordedWrites::UnrecordedWrites() { AnnotateIgnoreWritesBegin(__FILE__, __LINE__); }
UnrecordedWrites::~UnrecordedWrites() { AnnotateIgnoreWritesEnd(__FILE__, __LINE__); }

#else

void ReleaseHandOver() {}
void AcquireHandOver() {}
UnrecordedWrites::UnrecordedWrites() = default;
UnrecordedWrites::~UnrecordedWrites() = default;

#endif

}  // namespace paytrans

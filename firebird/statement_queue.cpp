#include "firebird/statement_queue.h"

namespace paytrans {

StatementQueue::StatementQueue(std::function<void()> afterEach)
    : afterEach_(std::move(afterEach)), thread_([this] { Work(); }) {}

StatementQueue::~StatementQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

// The two threads wake each other only when the other may be waiting: the
// queue's thread when the queue was empty, the caller when a full queue has
// gone down to half, when it has run dry, or on a failure.
void StatementQueue::Push(FbStatement& statement, std::vector<unsigned char> message) {
  std::unique_lock lock(mutex_);
  if (waiting_.size() >= kCapacity)
    changed_.wait(lock, [&] { return failure_ || waiting_.size() <= kCapacity / 2; });
  ThrowFailure();
  waiting_.push_back(Run{&statement, std::move(message)});
  const bool wasEmpty = waiting_.size() == 1;
  lock.unlock();
  if (wasEmpty) changed_.notify_all();
}

void StatementQueue::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failure_ || (waiting_.empty() && !running_); });
  ThrowFailure();
}

void StatementQueue::ThrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void StatementQueue::Work() {
  for (;;) {
    Run run;
    bool halfDown = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      run = std::move(waiting_.front());
      waiting_.pop_front();
      running_ = true;
      halfDown = waiting_.size() == kCapacity / 2;
    }
    if (halfDown) changed_.notify_all();
    std::exception_ptr failure;
    try {
      run.statement->ExecuteEncoded(run.message.data());
      if (afterEach_) afterEach_();
    } catch (...) {
      failure = std::current_exception();
    }
    bool dry = false;
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      if (failure) {
        failure_ = failure;
        waiting_.clear();
      }
      dry = waiting_.empty();
    }
    if (dry) changed_.notify_all();
    if (failure) return;
  }
}

}  // namespace paytrans

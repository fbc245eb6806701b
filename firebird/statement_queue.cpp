#include "firebird/statement_queue.h"

#include "base/failure.h"

namespace paytrans {

StatementQueue::StatementQueue(std::function<void()> afterEach)
    : afterEach_(std::move(afterEach)), thread_([this] { Work(); }) {}

StatementQueue::~StatementQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
    waitingRows_ = 0;
  }
  changed_.notify_all();
  thread_.join();
}

// The two threads wake each other only when the other may be waiting: the
// queue's thread when the queue was empty, the caller when a full queue has
// gone down to half, when it has run dry, or on a failure.
void StatementQueue::Push(FbStatement& statement, std::vector<unsigned char> message, std::size_t tag) {
  Add(Run{Encoded{&statement, std::move(message), tag}, {}});
}

void StatementQueue::PushSeveral(FbStatement& statement, std::vector<unsigned char> message,
                                 std::vector<Encoded> rows) {
  Add(Run{Encoded{&statement, std::move(message)}, std::move(rows)});
}

void StatementQueue::Add(Run run) {
  std::unique_lock lock(mutex_);
  if (waitingRows_ >= kCapacity) changed_.wait(lock, [&] { return failure_ || waitingRows_ <= kCapacity / 2; });
  ThrowFailure();
  waitingRows_ += run.RowCount();
  waiting_.push_back(std::move(run));
  if (spare_.empty()) spare_.swap(spent_);
  const bool wasEmpty = waiting_.size() == 1;
  lock.unlock();
  if (wasEmpty) changed_.notify_all();
}

void StatementQueue::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return failure_ || (waiting_.empty() && !running_); });
  ThrowFailure();
}

void StatementQueue::ThrowEarlierFailure() {
  std::lock_guard lock(mutex_);
  ThrowFailure();
}

std::vector<unsigned char> StatementQueue::SpareMessage() {
  if (spare_.empty()) return {};
  std::vector<unsigned char> message = std::move(spare_.back());
  spare_.pop_back();
  message.clear();
  return message;
}

// Under the lock: the run's buffers go back for the caller's next rows.
void StatementQueue::KeepSpares(Run& run) {
  const auto keep = [&](std::vector<unsigned char>& message) {
    if (spent_.size() < kSpareMessages && message.capacity() > 0) spent_.push_back(std::move(message));
  };
  keep(run.all.message);
  for (Encoded& row : run.rows) keep(row.message);
}

void StatementQueue::ThrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

// A statement that fails is undone whole by the engine, so its rows can go
// in again one by one; that also gives the engine's own message about the
// row it refuses, rather than one about a line of a block.
void StatementQueue::Execute(Run& run) {
  if (run.rows.empty()) {
    ExecuteRow(run.all);
    return;
  }
  try {
    run.all.statement->ExecuteEncoded(run.all.message.data());
  } catch (const Failure&) {
    for (Encoded& row : run.rows) ExecuteRow(row);
    return;
  }
  if (afterEach_)
    for (std::size_t i = 0; i < run.rows.size(); ++i) afterEach_();
}

void StatementQueue::ExecuteRow(Encoded& row) {
  try {
    row.statement->ExecuteEncoded(row.message.data());
  } catch (const Failure& refusal) {
    throw RowRefused(refusal, row.tag);
  }
  if (afterEach_) afterEach_();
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
      const std::size_t before = waitingRows_;
      waitingRows_ -= run.RowCount();
      halfDown = before > kCapacity / 2 && waitingRows_ <= kCapacity / 2;
    }
    if (halfDown) changed_.notify_all();
    std::exception_ptr failure;
    try {
      Execute(run);
    } catch (...) {
      failure = std::current_exception();
    }
    bool dry = false;
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      KeepSpares(run);
      if (failure) {
        failure_ = failure;
        waiting_.clear();
        waitingRows_ = 0;
      }
      dry = waiting_.empty();
    }
    if (dry) changed_.notify_all();
    if (failure) return;
  }
}

}  // namespace paytrans

#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "firebird/fb_statement.h"

namespace paytrans {

// The engine's refusal of one queued row: the engine's message as it gives
// it, and the tag the row was queued with.
class RowRefused : public Failure {
 public:
  RowRefused(const Failure& refusal, std::size_t tag) : Failure(refusal.Text()), tag_(tag) {}

  std::size_t Tag() const { return tag_; }

 private:
  std::size_t tag_;
};

// Runs statements whose parameters are already encoded (FbStatement::
// EncodeParams) one after another, in the order they were pushed, on a
// thread of its own, so that the caller works out the next rows while the
// engine stores the last ones. It stops at the first statement that fails
// and throws that failure back from the next Push or from Drain, as a
// RowRefused naming the row's tag. The statements must outlive the queue.
class StatementQueue {
 public:
  // One statement run: the statement, its encoded parameters and the
  // caller's tag for the row it appends.
  struct Encoded {
    FbStatement* statement = nullptr;
    std::vector<unsigned char> message;
    std::size_t tag = 0;
  };

  // `afterEach` runs on the queue's thread after every row that went in: once
  // after a statement of one row, once per row after a statement of several.
  explicit StatementQueue(std::function<void()> afterEach = {});
  // Waits for the statement being run, if any, and drops those still waiting.
  ~StatementQueue();
  StatementQueue(const StatementQueue&) = delete;
  StatementQueue& operator=(const StatementQueue&) = delete;

  // Queues one statement run of one row; when kCapacity rows are waiting,
  // waits until half of them have gone in.
  // Throws the failure of an earlier run instead of queueing.
  void Push(FbStatement& statement, std::vector<unsigned char> message, std::size_t tag = 0);

  // Queues one run of `statement`, which appends the rows of `rows` (one
  // statement run each) all at once, as Push does. When the engine refuses
  // it (and so undoes all of it), the rows are run one by one instead, in
  // order: the first of them that the engine refuses is the failure, with
  // the engine's message about that row alone; when none is refused, all
  // are in and the queue goes on.
  void PushSeveral(FbStatement& statement, std::vector<unsigned char> message, std::vector<Encoded> rows);

  // Throws the failure of an earlier run, if there is one; never waits.
  void ThrowEarlierFailure();

  // An empty buffer for the next message (FbStatement::EncodeParams): one
  // whose row the engine has taken, when there is one, so that the rows
  // reuse their memory instead of each taking and giving back its own.
  std::vector<unsigned char> SpareMessage();

  // Waits until every queued statement has run; throws the first failure.
  void Drain();

  // How many rows may wait at once: enough to keep the engine busy for a
  // while after the caller has given the last row (about a tenth of a
  // second of INSERTs), few enough that the waiting messages stay small
  // beside the exchange files (under 30 MB even for rows of 1.8 KB).
  static constexpr std::size_t kCapacity = 16384;

  // How many used buffers wait to be reused, on each side: enough for the
  // rows the caller encodes while the queue's thread runs a few hundred.
  static constexpr std::size_t kSpareMessages = 1024;

 private:
  struct Run {
    Encoded all;
    std::vector<Encoded> rows;  // empty for a run of one row
    std::size_t RowCount() const { return rows.empty() ? 1 : rows.size(); }
  };

  void Add(Run run);
  void Execute(Run& run);
  void ExecuteRow(Encoded& row);
  void KeepSpares(Run& run);
  void Work();
  void ThrowFailure();

  std::function<void()> afterEach_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Run> waiting_;
  std::size_t waitingRows_ = 0;
  bool running_ = false;  // a run has left waiting_ and is with the engine
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::vector<unsigned char>> spent_;  // buffers the engine is done with
  std::vector<std::vector<unsigned char>> spare_;  // the caller's, taken from spent_ in Add
  std::thread thread_;                             // last: it starts once everything above is ready
};

}  // namespace paytrans

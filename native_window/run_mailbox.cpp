/*
 * Queues the run's events under a lock until the window's thread takes them together. Each event
 * method builds a RunUpdate and hands it to Add, which appends or merges it and calls wake_ when
 * the queue was empty.
 */
#include "native_window/run_mailbox.h"

#include <utility>

namespace paytrans {

namespace {

RunUpdate UpdateOf(RunUpdate::Kind kind) {
  RunUpdate update;
  update.kind = kind;
  return update;
}

}  // namespace

RunMailbox::RunMailbox(std::function<void()> wake) : wake_(std::move(wake)) {}

void RunMailbox::RunStarted() { Add(UpdateOf(RunUpdate::Kind::Started)); }

void RunMailbox::PassDone(int done, int total) {
  RunUpdate update = UpdateOf(RunUpdate::Kind::Progress);
  update.done = done;
  update.total = total;
  Add(std::move(update));
}

void RunMailbox::DocumentsChecked(const RunSummary& summary) {
  RunUpdate update = UpdateOf(RunUpdate::Kind::Checked);
  update.summary = summary;
  Add(std::move(update));
}

void RunMailbox::RunFinished() { Add(UpdateOf(RunUpdate::Kind::Finished)); }

void RunMailbox::RunFailed(const std::string& message) {
  RunUpdate update = UpdateOf(RunUpdate::Kind::Failed);
  update.message = message;
  Add(std::move(update));
}

std::vector<RunUpdate> RunMailbox::Take() {
  const std::lock_guard<std::mutex> guard(lock_);
  // The queue is emptied under the same lock, so the next Add finds it empty and wakes the window
  // again.
  return std::exchange(updates_, {});
}

void RunMailbox::Add(RunUpdate update) {
  bool wasEmpty = false;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    wasEmpty = updates_.empty();
    const bool progress = update.kind == RunUpdate::Kind::Progress;
    // Only the newest entry may be replaced, which keeps the order: Progress, Checked, Progress
    // stays three updates.
    if (progress && !wasEmpty && updates_.back().kind == RunUpdate::Kind::Progress)
      updates_.back() = std::move(update);
    else
      updates_.push_back(std::move(update));
  }
  // Outside the lock: the window may take at once.
  if (wasEmpty) wake_();
}

}  // namespace paytrans

#include "app/batch_run.h"

#include "platform/user_language.h"
#include "presentation/error_text.h"
#include "presentation/number_convention.h"
#include "presentation/status_texts.h"
#include "presentation/summary_text.h"

namespace paytrans {

namespace {

// Each line is flushed at once, so that a caller that watches the output sees
// the run begin.
class ConsoleEvents : public RunEvents {
 public:
  ConsoleEvents(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void RunStarted() override { out_ << kStatusWaiting << std::endl; }
  void DocumentsChecked(const RunSummary& summary) override {
    summary_ = SummaryText(summary);
    rejected_ = RejectedDocumentsText(summary, UserLanguageIsRussian() ? RussianNumbers() : EnglishNumbers());
  }
  void RunFinished() override {
    out_ << kStatusDone << std::endl;
    if (!summary_.empty()) out_ << summary_ << std::endl;
    out_ << rejected_ << std::flush;
  }
  void RunFailed(const std::string& message) override { err_ << ErrorText(message) << std::endl; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  std::string summary_;
  std::string rejected_;  // a line each
};

}  // namespace

int RunBatch(const RunJob& job, std::ostream& out, std::ostream& err) {
  ConsoleEvents events(out, err);
  return PerformRun(job, events).ExitCode();
}

}  // namespace paytrans

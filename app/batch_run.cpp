#include "app/batch_run.h"

#include <exception>
#include <string>

#include "app/error_text.h"

namespace paytrans {

namespace {

constexpr const char* kDoneText = "Готово!!!";

class ConsoleObserver : public RunObserver {
 public:
  explicit ConsoleObserver(std::ostream& out) : out_(out) {}

  void SetStatus(const std::string& text) override { Print(text); }
  void SetButtonEnabled(bool) override {}

  void Print(const std::string& line) {
    if (line == lastLine_) return;
    // Flushed at once so a caller that watches the output sees the run begin.
    out_ << line << std::endl;
    lastLine_ = line;
  }

 private:
  std::ostream& out_;
  std::string lastLine_;
};

}  // namespace

int RunBatch(const RunJob& job, std::ostream& out, std::ostream& err) {
  ConsoleObserver observer(out);
  try {
    job(observer);
  } catch (const std::exception& e) {
    err << ErrorText(e.what()) << std::endl;
    return 1;
  } catch (...) {
    err << ErrorText(kUnknownErrorMessage) << std::endl;
    return 1;
  }
  // The run normally says "Готово!!!" itself; the front end makes sure the
  // line is there, once.
  observer.Print(kDoneText);
  return 0;
}

}  // namespace paytrans

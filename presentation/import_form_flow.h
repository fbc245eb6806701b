#pragma once

// How the import window behaves, whichever toolkit draws it: where the one
// run of a start is, what each of the run's events and each of the user's
// requests does, when the program may end and with which exit code, and
// which form the window has. The windows draw what this says and forward
// what happens to it; it keeps no widget and does no I/O.

#include <optional>

#include "import/run_summary.h"

namespace paytrans {

// Where the one run of this start is.
enum class FormState {
  kCreated,  // the window exists; the run has not started
  kRunning,  // from the first activation until the window has shown how the run ended
  kDone,     // the run finished
  kFailed,   // the run failed
};

// What the window is to do after an event, besides drawing the flow's state.
enum class FormAction {
  kNothing,
  kStartRun,      // start the run, on a thread of its own
  kShowSummary,   // show the summary line, and the rejected documents when ShowsRejected()
  kShowFailure,   // show the error under the status and in an error box
  kEnd,           // end the program with ExitCode(), without a box
  kAskRunToStop,  // ask the run to stop before it commits; EndAsked follows once asked
};

// The keys the window hands over.
enum class FormKey { kEnter, kEscape };

class ImportFormFlow {
 public:
  // A window in kCreated.
  ImportFormFlow() = default;

  FormState State() const { return state_; }

  // True once the run has ended, finished or failed.
  bool Ended() const { return state_ == FormState::kDone || state_ == FormState::kFailed; }

  // The exit code that ending the program now gives: 1 after a failed run,
  // 0 otherwise.
  int ExitCode() const { return state_ == FormState::kFailed ? 1 : 0; }

  // The status the window's label shows: "Label1" until the run reports that
  // it started, then "Ждите!!!", and "Готово!!!" or "Ошибка!!!" once it ended.
  const char* StatusText() const;

  // Whether the button "Хорошо!" may be pressed: not from the run's start
  // until it ends.
  bool ButtonEnabled() const { return !waitShown_ || Ended(); }

  // The summary the run gave once it had checked its documents.
  const std::optional<RunSummary>& Summary() const { return summary_; }

  // True once a finished run's rejected documents are shown: from then on
  // the window is the large form, which the user may resize, maximise and
  // minimise.
  bool ShowsRejected() const { return showsRejected_; }

  // Whether the window stays above other windows: only while it is the small
  // form, the one that follows a run.
  bool StaysOnTop() const { return !showsRejected_; }

  // The window became active (every activation comes here): the first one
  // starts the run.
  FormAction Activated();

  // The run's events, in the order the run reports them.
  void RunStarted() { waitShown_ = true; }
  void DocumentsChecked(const RunSummary& summary) { summary_ = summary; }
  FormAction RunFinished();
  FormAction RunFailed();

  // The user's requests: the button (which ends the program whenever no run
  // works), Enter or Esc (once the run has ended), the close box (which asks
  // a working run to stop).
  FormAction ButtonPressed() const;
  FormAction KeyPressed(FormKey key) const;
  FormAction CloseAsked() const;

  // The program was asked to end (a termination signal, the console
  // closing, the close box during the run): at once while no run works,
  // else as soon as the run has ended, without the error box of a failed run.
  FormAction EndAsked();

 private:
  FormState state_ = FormState::kCreated;
  bool waitShown_ = false;
  bool endAsked_ = false;
  bool showsRejected_ = false;
  std::optional<RunSummary> summary_;
};

}  // namespace paytrans

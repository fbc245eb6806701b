/*
 * Turns each window event into a state change and the one action the window must carry out. The
 * state goes from created through running to done or failed. A request to end that comes during
 * the run is only remembered, and RunFinished or RunFailed then answers it with kEnd.
 */
#include "presentation/import_form_flow.h"

#include "presentation/import_form.h"
#include "presentation/status_texts.h"

namespace paytrans {

const char* ImportFormFlow::StatusText() const {
  switch (state_) {
    case FormState::kDone:
      return kStatusDone;
    case FormState::kFailed:
      return kStatusFailed;
    case FormState::kCreated:
    case FormState::kRunning:
      break;
  }
  // Between Activated and RunStarted the state is already kRunning, but the label still shows the
  // created text.
  return waitShown_ ? kStatusWaiting : kFormCreatedStatus;
}

FormAction ImportFormFlow::Activated() {
  if (state_ != FormState::kCreated) return FormAction::kNothing;
  state_ = FormState::kRunning;
  return FormAction::kStartRun;
}

FormAction ImportFormFlow::RunFinished() {
  state_ = FormState::kDone;
  if (endAsked_) return FormAction::kEnd;
  // Stays false when the run gave no summary, so the window keeps its small form.
  showsRejected_ = summary_ && summary_->rejectedDocuments != 0;
  return FormAction::kShowSummary;
}

FormAction ImportFormFlow::RunFailed() {
  state_ = FormState::kFailed;
  return endAsked_ ? FormAction::kEnd : FormAction::kShowFailure;
}

FormAction ImportFormFlow::ButtonPressed() const {
  return state_ == FormState::kRunning ? FormAction::kNothing : FormAction::kEnd;
}

FormAction ImportFormFlow::KeyPressed(FormKey) const { return Ended() ? FormAction::kEnd : FormAction::kNothing; }

// Leaves endAsked_ alone: only the EndAsked that follows makes the run's end close the program.
FormAction ImportFormFlow::CloseAsked() const {
  return state_ == FormState::kRunning ? FormAction::kAskRunToStop : FormAction::kEnd;
}

FormAction ImportFormFlow::EndAsked() {
  endAsked_ = true;
  return state_ == FormState::kRunning ? FormAction::kNothing : FormAction::kEnd;
}

}  // namespace paytrans

// How the import window behaves, the same in the Qt and the Windows window:
// each event from the run or the user in every state it can come in.
#include "presentation/import_form_flow.h"

#include <string>

#include <gtest/gtest.h>

#include "presentation/import_form.h"
#include "presentation/status_texts.h"

namespace paytrans {
namespace {

// The flow's answers differ by whether any document was rejected, so the imported count can stay
// fixed.
RunSummary Checked(std::size_t rejected) {
  RunSummary summary;
  summary.importedDocuments = 2;
  summary.rejectedDocuments = rejected;
  return summary;
}

// Plays `events`, one letter each, and returns the action of the last:
// a activation, s the run started, c its documents checked with none
// rejected, r with one rejected, f finished, x failed, b the button,
// n Enter, e Esc, q the close box, t asked to end.
FormAction Play(ImportFormFlow& flow, const std::string& events) {
  // What an empty `events` returns, as the "created" row expects.
  FormAction last = FormAction::kNothing;
  for (const char event : events) {
    // Some events return no action. Without this reset "as" would still report the kStartRun of
    // its 'a'.
    last = FormAction::kNothing;
    switch (event) {
      case 'a':
        // The first activation already moves the state to kRunning, before the run reports its
        // start; that is why the second 'a' of "aa" starts nothing.
        last = flow.Activated();
        break;
      case 's':
        // The button is disabled and the status changes to waiting here, not at activation.
        // Between the two the button is still enabled, yet pressing it ("ab") does nothing.
        flow.RunStarted();
        break;
      case 'c':
        flow.DocumentsChecked(Checked(0));
        break;
      case 'r':
        // The rejected count matters by how the run ends: "asrf" shows the rejected documents,
        // "asrx" and "astrf" do not. A run may also finish with no summary given, as in "asf".
        flow.DocumentsChecked(Checked(1));
        break;
      case 'f':
        // Gives kShowSummary, or kEnd if an earlier 't' is still waiting for the run.
        last = flow.RunFinished();
        break;
      case 'x':
        // Sets the exit code to 1, which stays through later events and also holds when an earlier
        // 't' turns the action into kEnd ("astx").
        last = flow.RunFailed();
        break;
      case 'b':
        // Before the run and once it is done the button ends the program; while the state is
        // kRunning it does nothing.
        last = flow.ButtonPressed();
        break;
      case 'n':
        last = flow.KeyPressed(FormKey::kEnter);
        break;
      case 'e':
        // Unlike the button and the close box, Esc does not end the program before the run.
        last = flow.KeyPressed(FormKey::kEscape);
        break;
      case 'q':
        // During a run the state stays kRunning after this: the caller is told to ask the run to
        // stop, and the form ends later, once the run has finished or failed.
        last = flow.CloseAsked();
        break;
      case 't':
        // During a run this returns kNothing but is remembered. In "astrf" the 't' gives kNothing
        // and the later 'f' gives kEnd in place of kShowSummary.
        last = flow.EndAsked();
        break;
      default:
        // Does not stop the test: a mistyped letter is reported, counts as kNothing, and the
        // remaining events are still played.
        ADD_FAILURE() << "no event " << event;
    }
  }
  return last;
}

TEST(ImportFormFlowTest, EachEventInEachState) {
  // `last` is the action of the final event alone; the fields after it describe the flow once all
  // the events have been played.
  const struct {
    const char* name;
    const char* events;
    FormAction last;
    FormState state;
    const char* status;
    bool buttonEnabled;
    int exitCode;
    bool showsRejected;
  } cases[] = {
      {"created", "", FormAction::kNothing, FormState::kCreated, kFormCreatedStatus, true, 0, false},
      {"the first activation starts the run", "a", FormAction::kStartRun, FormState::kRunning, kFormCreatedStatus, true,
       0, false},
      {"later activations start nothing", "aa", FormAction::kNothing, FormState::kRunning, kFormCreatedStatus, true, 0,
       false},
      {"an activation after the run", "ascfa", FormAction::kNothing, FormState::kDone, kStatusDone, true, 0, false},
      {"the run started", "as", FormAction::kNothing, FormState::kRunning, kStatusWaiting, false, 0, false},
      {"the button before the run ends the program", "b", FormAction::kEnd, FormState::kCreated, kFormCreatedStatus,
       true, 0, false},
      {"the button during the run", "asb", FormAction::kNothing, FormState::kRunning, kStatusWaiting, false, 0, false},
      {"the button between activation and start", "ab", FormAction::kNothing, FormState::kRunning, kFormCreatedStatus,
       true, 0, false},
      {"Enter during the run", "asn", FormAction::kNothing, FormState::kRunning, kStatusWaiting, false, 0, false},
      {"Esc before the run", "e", FormAction::kNothing, FormState::kCreated, kFormCreatedStatus, true, 0, false},
      {"the close box during the run asks it to stop", "asq", FormAction::kAskRunToStop, FormState::kRunning,
       kStatusWaiting, false, 0, false},
      {"the close box before the run", "q", FormAction::kEnd, FormState::kCreated, kFormCreatedStatus, true, 0, false},
      {"finished without rejected documents", "ascf", FormAction::kShowSummary, FormState::kDone, kStatusDone, true, 0,
       false},
      {"finished with rejected documents", "asrf", FormAction::kShowSummary, FormState::kDone, kStatusDone, true, 0,
       true},
      {"finished without a summary", "asf", FormAction::kShowSummary, FormState::kDone, kStatusDone, true, 0, false},
      {"Enter once finished", "ascfn", FormAction::kEnd, FormState::kDone, kStatusDone, true, 0, false},
      {"Esc once finished", "asrfe", FormAction::kEnd, FormState::kDone, kStatusDone, true, 0, true},
      {"the button once finished", "ascfb", FormAction::kEnd, FormState::kDone, kStatusDone, true, 0, false},
      {"the close box once finished", "asrfq", FormAction::kEnd, FormState::kDone, kStatusDone, true, 0, true},
      {"failed", "asx", FormAction::kShowFailure, FormState::kFailed, kStatusFailed, true, 1, false},
      {"failed after its documents were checked", "asrx", FormAction::kShowFailure, FormState::kFailed, kStatusFailed,
       true, 1, false},
      {"Enter once failed", "asxn", FormAction::kEnd, FormState::kFailed, kStatusFailed, true, 1, false},
      {"the close box once failed", "asxq", FormAction::kEnd, FormState::kFailed, kStatusFailed, true, 1, false},
      {"asked to end before the run", "t", FormAction::kEnd, FormState::kCreated, kFormCreatedStatus, true, 0, false},
      {"asked to end during the run waits for it", "ast", FormAction::kNothing, FormState::kRunning, kStatusWaiting,
       false, 0, false},
      {"asked to end, then finished: ends without the rejected documents", "astrf", FormAction::kEnd, FormState::kDone,
       kStatusDone, true, 0, false},
      {"asked to end, then failed: ends without the box", "astx", FormAction::kEnd, FormState::kFailed, kStatusFailed,
       true, 1, false},
      {"asked to end once finished", "ascft", FormAction::kEnd, FormState::kDone, kStatusDone, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new flow for each row, since the state, the exit code and a remembered request to end
    // carry over from event to event.
    ImportFormFlow flow;
    // Has to come before the checks below, which read what the events left in `flow`.
    EXPECT_EQ(Play(flow, c.events), c.last);
    EXPECT_EQ(flow.State(), c.state);
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(flow.StatusText(), c.status);
    EXPECT_EQ(flow.ButtonEnabled(), c.buttonEnabled);
    EXPECT_EQ(flow.ExitCode(), c.exitCode);
    EXPECT_EQ(flow.ShowsRejected(), c.showsRejected);
  }
}

}  // namespace
}  // namespace paytrans

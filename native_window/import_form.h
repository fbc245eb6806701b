#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <thread>

#include "import/run_summary.h"
#include "native_window/run_mailbox.h"
#include "presentation/import_form_flow.h"
#include "presentation/import_form_layout.h"
#include "run_record/run_job.h"

namespace paytrans {

class RejectedList;

// The import window, drawn by Windows itself: caption "Импорт,версия 2.0",
// the status ("Label1" until the run starts, then "Ждите!!!", "Готово!!!" or
// "Ошибка!!!"), a progress bar once the run reports a pass done, and the
// button "Хорошо!", disabled while the run works, which ends the program. A
// fixed 418 x 183 client area (at 96 dpi, scaled to the screen's), centred,
// on top of other windows while it is this small form, with a close box that does nothing while the run
// works. The run starts the first time the window becomes active, on a
// thread of its own; its events come back through a RunMailbox and one
// posted message at a time, so the window answers the user throughout.
// After a run that finished a line under the status gives its counts; when
// documents were rejected the window grows to 760 x 439, is from then on an
// ordinary window (resized, minimised, covered by others), and shows them
// under the summary (RejectedList), "Хорошо!" at the right of the row of
// buttons below them. After a run that
// failed the error box shows the error, the status reads "Ошибка!!!" and the
// error stays under it, the window growing to show it whole. Once the run
// has ended, Enter and Esc act as the button does. Asked to end (Ctrl+C or
// the console closing, see CatchTerminationSignals; the close box or the
// session ending during the run, which ask it as AskToEnd), the window lets
// the run stop before it commits and goes, without a box, once the run has
// ended. While it shows rejected documents it starts with the size and place
// it had when last closed so (RememberedPlacement). What each event does,
// and the sizes, are ImportFormFlow's and ImportFormLayout's, as in the Qt
// window; this class draws them.
class ImportForm {
 public:
  // Creates the window hidden. `job` runs once, when the window is first
  // active. Throws Failure when Windows refuses to create the window.
  explicit ImportForm(RunJob job);

  // Waits for a run that still works, and destroys the window.
  ~ImportForm();

  ImportForm(const ImportForm&) = delete;
  ImportForm& operator=(const ImportForm&) = delete;

  // Shows the window centred and active, and runs its messages until the
  // user ends the program. Returns the exit code: 1 after a run that failed,
  // 0 otherwise.
  int ShowAndWait();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void Command(int id);
  void Do(FormAction action, const std::string& message = {});
  void StartRun();
  void TakeUpdates();
  void Apply(const RunUpdate& update);
  void ShowStatus();
  void ShowProgress(int done, int total);
  void ShowSummary();
  void ShowRejected(const RunSummary& summary);
  void ShowFailure(const std::string& message);
  void ShowError(const std::string& error);
  void PlaceRejected() const;
  void SetClientSize(int width, int height, bool resizable);
  void End();
  RECT NormalFrame() const;

  RunJob job_;
  ImportFormFlow flow_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  ImportFormLayout layout_;
  HWND status_ = nullptr;
  HWND summaryText_ = nullptr;
  HWND progress_ = nullptr;
  HWND button_ = nullptr;
  int minimumWidth_ = 0;   // frame size, once the window may be resized
  int minimumHeight_ = 0;  // frame size, once the window may be resized
  std::unique_ptr<RejectedList> rejected_;
  std::unique_ptr<RunMailbox> mailbox_;
  std::thread run_;
};

}  // namespace paytrans

// The native window with a run that needs no database, for
// native_window_test.sh: wine here has no Firebird client, so paytrans.exe
// never gets as far as its window. The window, its list and its boxes are
// the program's own (native_window/); only the run is a stand-in.
//
//   native_window_probe done     a run of two documents, one rejected, that
//                                finishes (exit code 0 once ended)
//   native_window_probe failed   the same run failing after its checks
//                                (error box, exit code 1 once ended)
#include <string>

#include "base/failure.h"
#include "native_window/window_run.h"
#include "tests/support/sample_run_summary.h"
#include "translations/message_catalogue.h"

namespace {

paytrans::RunJob StandInRun(bool fails) {
  return [fails](paytrans::RunEvents& events) {
    events.RunStarted();
    events.PassDone(1, 2);
    events.DocumentsChecked(paytrans::test_support::TwoDocumentsSummary());
    events.PassDone(2, 2);
    if (fails) throw paytrans::Failure(paytrans::Message("the database went away"));
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "done" && mode != "failed") return 2;
  paytrans::InstallRussianCatalogue();
  paytrans::NativeWindowStart start;
  start.startUp = [] {};
  start.job = StandInRun(mode == "failed");
  start.startFailed = [](const std::string&) {};
  return paytrans::RunNativeWindow(start);
}

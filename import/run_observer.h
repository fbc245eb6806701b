#pragma once

#include <string>

namespace paytrans {

// What a run tells the one who started it: the window, or the batch front
// end. Calls come from the thread that performs the run; an implementation
// that owns widgets must hand them over to its own thread.
class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // The status text ("Ждите!!!", "Готово!!!").
  virtual void SetStatus(const std::string& text) = 0;

  // Whether the button that ends the program may be pressed.
  virtual void SetButtonEnabled(bool enabled) = 0;

  // How far the run is: `done` of `total` steps. Called often; cheap.
  virtual void Progress(long long done, long long total) { (void)done, (void)total; }
};

}  // namespace paytrans

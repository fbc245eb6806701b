#include <iostream>

#include "app/program_window.h"

namespace paytrans {

// The program built without its window (the Windows cross build) runs in
// batch mode only.
int RunWindow(const CommandLine&, int&, char**) {
  std::cerr << "paytrans: this program is built without its window; run it with --batch.\n";
  return 2;
}

}  // namespace paytrans

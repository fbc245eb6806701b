#include <iostream>

#include "app/program_window.h"

namespace paytrans {

// The program built without its window (the Windows cross build) runs in
// batch mode only.
int RunWindow(const CommandLine&, int&, char**) {
  std::cerr << "paytrans: this program is built without its window; run it with --batch.\n";
  return 2;
}

int RunSettingsWindow(const CommandLine&, int&, char**) {
  std::cerr << "paytrans: this program is built without its window; write the settings file by hand "
               "(see the example paytrans.ini).\n";
  return 2;
}

}  // namespace paytrans

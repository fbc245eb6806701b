// paytrans: moves the payment documents of the dBase exchange tables into the
// accounting database, with a small window or unattended (--batch).
#include "app/program.h"
#include "app/program_window.h"

int main(int argc, char** argv) {
  paytrans::UseUserLanguage();
  return paytrans::RunProgram(argc, argv);
}

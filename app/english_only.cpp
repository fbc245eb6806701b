#include "app/program_window.h"

namespace paytrans {

// The program built without Qt has no translation to load: its messages are
// the English sources.
void UseUserLanguage() {}

}  // namespace paytrans

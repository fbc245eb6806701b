#include "app/program_window.h"
#include "platform/user_language.h"
#include "translations/message_catalogue.h"

namespace paytrans {

// The program built without Qt translates from the catalogue it carries.
void UseUserLanguage() {
  UseUtf8Console();
  if (UserLanguageIsRussian()) InstallRussianCatalogue();
}

}  // namespace paytrans

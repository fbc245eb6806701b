/*
 * Recognises Russian locale names: "ru" and "ru_RU.UTF-8" pass, "run" does not.
 */
#include "platform/user_language.h"

namespace paytrans {

bool IsRussianLocaleName(std::string_view name) {
  return name.substr(0, 2) == "ru" && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace paytrans

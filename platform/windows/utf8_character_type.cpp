/*
 * Does nothing on Windows, so callers need no platform check.
 */
#include "platform/utf8_character_type.h"

namespace paytrans {

void UseUtf8CharacterType() {}

}  // namespace paytrans

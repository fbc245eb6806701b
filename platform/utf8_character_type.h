#pragma once

namespace paytrans {

// Makes the C library's character type (LC_CTYPE) one of UTF-8 unless it is
// already: paytrans's texts and file names are UTF-8, and a library that
// converts them through the character type must read them so (the Firebird
// client converts a database's file name between UTF-8 and it, and fails on
// a Cyrillic one under the C library's starting "C" type, which is ASCII).
// POSIX: C.UTF-8 takes the place of a character type of another set; the
// rest of the locale stays as it is. Windows: nothing to do, file names are
// UTF-16 there.
void UseUtf8CharacterType();

}  // namespace paytrans

#pragma once

#include <filesystem>
#include <string>

namespace paytrans::test_support {

// Lets every user read `file` on top of what its permissions allow: POSIX,
// the group and others read bits; Windows, an entry in its access control
// list that allows Everyone to read. Throws std::system_error.
void LetEveryoneRead(const std::filesystem::path& file);

// Writes a new file `file` of `text` that only its owner may read from the
// start: POSIX, mode 0600; Windows, made with an access control list of
// its own for the user, SYSTEM and Administrators (which wine, unlike
// Windows, keeps only when a file is made). Throws std::system_error.
void WriteOwnerOnlyFile(const std::filesystem::path& file, const std::string& text);

// Whether the tests run under wine, which takes no access control list
// given to an existing file.
bool RunsUnderWine();

}  // namespace paytrans::test_support

#pragma once

#include <windows.h>

namespace paytrans {

// Whether the access control list `dacl` of a file lets users other than
// its owner read it: true for no list at all (nullptr, which allows
// everything to everyone), or for an entry that allows FILE_READ_DATA,
// GENERIC_READ or GENERIC_ALL to Everyone, Authenticated Users, Users or
// Guests and applies to the file itself (not only to what a folder's
// children inherit). Entries for the owner, SYSTEM, Administrators or any
// single account do not count; entries that deny are not weighed, so a
// list that allows and then denies the same group counts as readable.
bool DaclLetsOthersRead(const ACL* dacl);

}  // namespace paytrans

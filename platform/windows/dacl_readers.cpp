/*
 * Walks the entries of an access control list and stops at the first that grants reading to a
 * group of many users.
 */
#include "platform/windows/dacl_readers.h"

namespace paytrans {

namespace {

constexpr ACCESS_MASK kReadRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;

// The groups of many users: Everyone, Authenticated Users, Users, Guests.
constexpr WELL_KNOWN_SID_TYPE kOtherUsers[] = {WinWorldSid, WinAuthenticatedUserSid, WinBuiltinUsersSid,
                                               WinBuiltinGuestsSid};

bool IsOtherUsers(PSID sid) {
  for (const WELL_KNOWN_SID_TYPE group : kOtherUsers)
    if (::IsWellKnownSid(sid, group)) return true;
  return false;
}

}  // namespace

bool DaclLetsOthersRead(const ACL* dacl) {
  // No list lets everyone in, whereas a list without entries lets nobody in and gives false below.
  if (dacl == nullptr) return true;
  for (DWORD index = 0; index < dacl->AceCount; ++index) {
    void* entry = nullptr;
    if (!::GetAce(const_cast<ACL*>(dacl), index, &entry)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    // The cast below fits only this type of entry; others may be laid out differently.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    // The SID lies inside the entry, and SidStart is merely its first four bytes.
    auto* sid = const_cast<DWORD*>(&allowed->SidStart);
    // One of the read rights is enough.
    if ((allowed->Mask & kReadRights) != 0 && IsOtherUsers(sid)) return true;
  }
  return false;
}

}  // namespace paytrans

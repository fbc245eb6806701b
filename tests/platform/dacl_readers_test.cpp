#include "platform/windows/dacl_readers.h"

#include <aclapi.h>

#include <string>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// One entry of an access control list, as SetEntriesInAclW takes it.
struct Entry {
  WELL_KNOWN_SID_TYPE who;
  ACCESS_MASK rights;
  ACCESS_MODE mode = GRANT_ACCESS;
  DWORD inheritance = NO_INHERITANCE;
};

// An access control list of `entry` alone, released when it goes.
class OneEntryAcl {
 public:
  explicit OneEntryAcl(const Entry& entry) {
    DWORD size = sizeof sid_;
    EXPECT_TRUE(::CreateWellKnownSid(entry.who, nullptr, sid_, &size));
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = entry.rights;
    access.grfAccessMode = entry.mode;
    access.grfInheritance = entry.inheritance;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid_);
    EXPECT_EQ(::SetEntriesInAclW(1, &access, nullptr, &acl_), static_cast<DWORD>(ERROR_SUCCESS));
  }
  ~OneEntryAcl() { ::LocalFree(acl_); }
  OneEntryAcl(const OneEntryAcl&) = delete;
  OneEntryAcl& operator=(const OneEntryAcl&) = delete;

  const ACL* Get() const { return acl_; }

 private:
  unsigned char sid_[SECURITY_MAX_SID_SIZE] = {};
  PACL acl_ = nullptr;
};

// Reading allowed to a group of many users counts, however the right is
// written; the owner's own groups, rights other than reading, entries only
// for a folder's children and entries that deny do not.
TEST(DaclReadersTest, ReadingAllowedToManyUsersCounts) {
  const struct {
    std::string name;
    Entry entry;
    bool othersRead;
  } cases[] = {
      {"Everyone, file read", {WinWorldSid, FILE_GENERIC_READ}, true},
      {"Authenticated Users, generic read", {WinAuthenticatedUserSid, GENERIC_READ}, true},
      {"Users, generic all", {WinBuiltinUsersSid, GENERIC_ALL}, true},
      {"Guests, read data alone", {WinBuiltinGuestsSid, FILE_READ_DATA}, true},
      {"Users, full control", {WinBuiltinUsersSid, FILE_ALL_ACCESS}, true},
      {"Everyone, write alone", {WinWorldSid, FILE_WRITE_DATA | FILE_APPEND_DATA}, false},
      {"Everyone, attributes alone", {WinWorldSid, FILE_READ_ATTRIBUTES | READ_CONTROL}, false},
      {"SYSTEM, generic all", {WinLocalSystemSid, GENERIC_ALL}, false},
      {"Administrators, full control", {WinBuiltinAdministratorsSid, FILE_ALL_ACCESS}, false},
      {"Everyone, for children only",
       {WinWorldSid, FILE_GENERIC_READ, GRANT_ACCESS, INHERIT_ONLY | SUB_OBJECTS_ONLY_INHERIT},
       false},
      {"Everyone, denied", {WinWorldSid, FILE_GENERIC_READ, DENY_ACCESS}, false},
  };
  for (const auto& c : cases) {
    const OneEntryAcl acl(c.entry);
    EXPECT_EQ(DaclLetsOthersRead(acl.Get()), c.othersRead) << c.name;
  }
}

// No list at all lets everyone do anything; an empty one, no one.
TEST(DaclReadersTest, NoListIsReadableAndAnEmptyOneIsNot) {
  EXPECT_TRUE(DaclLetsOthersRead(nullptr));
  ACL empty{};
  ASSERT_TRUE(::InitializeAcl(&empty, sizeof empty, ACL_REVISION));
  EXPECT_FALSE(DaclLetsOthersRead(&empty));
}

}  // namespace
}  // namespace paytrans

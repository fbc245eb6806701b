/*
 * Tells whether others may read a file, and replaces a file's access list with one that names the
 * current user, the local system and the administrators. Failed Windows calls become
 * std::system_error. Security identifiers are passed as bare pointers into vectors, so the order
 * in which these are made and destroyed matters.
 */
#include "platform/file_privacy.h"

#include <windows.h>
// The access control declarations need windows.h's first.
#include <aclapi.h>

#include <system_error>
#include <vector>

#include "platform/windows/dacl_readers.h"
#include "platform/windows/system_error.h"

namespace paytrans {

namespace {

// Memory that LocalFree releases, released when it goes.
struct LocalMemory {
  HLOCAL memory = nullptr;
  // LocalFree accepts null, so this holds even when nothing was ever stored.
  ~LocalMemory() { ::LocalFree(memory); }
};

void Check(DWORD result, const std::filesystem::path& file) {
  if (result != ERROR_SUCCESS) throw std::system_error(WindowsError(result, file.c_str()));
}

// The security identifier of the user who runs paytrans, in `buffer`.
PSID CurrentUserSid(std::vector<unsigned char>& buffer) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) throw std::system_error(LastWindowsError());
  // The first call has no buffer and is expected to fail; it leaves in `size` the room that the
  // second call needs.
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  buffer.resize(size);
  const BOOL got = ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  // Read before CloseHandle, which may replace the last error.
  const DWORD error = ::GetLastError();
  ::CloseHandle(token);
  if (!got) throw std::system_error(WindowsError(error));
  // The identifier lies inside `buffer`: the pointer is valid only while the caller keeps that
  // vector and does not resize it.
  return reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
}

std::vector<unsigned char> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
  std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!::CreateWellKnownSid(type, nullptr, sid.data(), &size)) throw std::system_error(LastWindowsError());
  return sid;
}

EXPLICIT_ACCESS_W FullAccessFor(PSID sid) {
  EXPLICIT_ACCESS_W entry{};
  entry.grfAccessPermissions = GENERIC_ALL;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = NO_INHERITANCE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
  // The entry points to the identifier and holds no copy, so `sid` has to outlive the entry.
  entry.Trustee.ptstrName = static_cast<LPWSTR>(sid);
  return entry;
}

}  // namespace

bool OthersCanRead(const std::filesystem::path& file) {
  PACL dacl = nullptr;
  LocalMemory descriptor;
  Check(::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, reinterpret_cast<PSECURITY_DESCRIPTOR*>(&descriptor.memory)),
        file);
  // `dacl` points into the memory that `descriptor` frees, so it has to be examined before this
  // function returns.
  return DaclLetsOthersRead(dacl);
}

void MakeOwnerOnly(const std::filesystem::path& file) {
  // These vectors own the identifiers that `entries` points to, and must live until
  // SetEntriesInAclW has built the list from them.
  std::vector<unsigned char> user;
  std::vector<unsigned char> system = WellKnownSid(WinLocalSystemSid);
  std::vector<unsigned char> administrators = WellKnownSid(WinBuiltinAdministratorsSid);
  EXPLICIT_ACCESS_W entries[] = {FullAccessFor(CurrentUserSid(user)), FullAccessFor(system.data()),
                                 FullAccessFor(administrators.data())};
  PACL dacl = nullptr;
  // No old list is passed in, so the new one holds these three entries and nothing of what the
  // file had before.
  Check(::SetEntriesInAclW(static_cast<ULONG>(std::size(entries)), entries, nullptr, &dacl), file);
  LocalMemory list{dacl};
  // Protected: the folder's inheritable entries no longer reach the file.
  std::wstring name = file.wstring();
  Check(::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl,
                                nullptr),
        file);
}

}  // namespace paytrans

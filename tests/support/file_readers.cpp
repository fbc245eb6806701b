/*
 * Sets up files with wide or narrow read access, for tests that depend on who may read a file.
 * Windows builds edit access control lists, other builds use permission bits, and both offer the
 * same three functions. On Windows, errors pass through Check, which turns a system error code
 * into std::system_error.
 */
#include "tests/support/file_readers.h"

#ifdef _WIN32
#include <windows.h>
// The access control declarations need windows.h's first.
#include <aclapi.h>
#include <sddl.h>

#include <system_error>
#else
#include <fstream>
#endif

namespace paytrans::test_support {

#ifdef _WIN32

namespace {

void Check(DWORD result) {
  if (result != ERROR_SUCCESS) throw std::system_error(static_cast<int>(result), std::system_category());
}

}  // namespace

void LetEveryoneRead(const std::filesystem::path& file) {
  std::wstring name = file.wstring();
  PACL old = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // The old list points into the descriptor, so the descriptor may be freed only after the new
  // list has been built from it.
  Check(::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                                nullptr, &descriptor));
  unsigned char everyone[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof everyone;
  if (!::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size)) Check(::GetLastError());
  EXPLICIT_ACCESS_W entry{};
  entry.grfAccessPermissions = FILE_GENERIC_READ;
  // Grants on top of the existing entries, so those who already had access keep it.
  entry.grfAccessMode = GRANT_ACCESS;
  entry.grfInheritance = NO_INHERITANCE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  // With TRUSTEE_IS_SID this field carries a pointer to the SID, despite its string type.
  entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
  PACL wider = nullptr;
  // The result is kept and checked only after the descriptor is freed, so that a throw does not
  // leak it; the same order is used for the wider list below.
  const DWORD made = ::SetEntriesInAclW(1, &entry, old, &wider);
  ::LocalFree(descriptor);
  Check(made);
  const DWORD set =
      ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, wider, nullptr);
  ::LocalFree(wider);
  Check(set);
}

void WriteOwnerOnlyFile(const std::filesystem::path& file, const std::string& text) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) Check(::GetLastError());
  // Receives the TOKEN_USER structure and, behind it, the SID its pointer refers to, so it must
  // outlive the conversion to text.
  unsigned char user[256];
  DWORD size = sizeof user;
  const BOOL got = ::GetTokenInformation(token, TokenUser, user, size, &size);
  ::CloseHandle(token);
  if (!got) Check(::GetLastError());
  wchar_t* userSid = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &userSid)) Check(::GetLastError());
  // The P flag blocks entries inherited from the folder, which could let others in. Full access
  // goes to the system account, the administrators and the current user.
  const std::wstring descriptorText = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;" + std::wstring(userSid) + L")";
  ::LocalFree(userSid);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptorText.c_str(), SDDL_REVISION_1,
                                                              &attributes.lpSecurityDescriptor, nullptr))
    Check(::GetLastError());
  // CREATE_NEW fails if the file exists. That matters because the descriptor is applied only to a
  // newly created file, which is thus restricted from the start.
  HANDLE handle =
      ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Saved at once, since the cleanup call that follows may change the last error.
  const DWORD error = ::GetLastError();
  ::LocalFree(attributes.lpSecurityDescriptor);
  if (handle == INVALID_HANDLE_VALUE) Check(error);
  DWORD written = 0;
  const BOOL wrote = ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  const DWORD writeError = ::GetLastError();
  ::CloseHandle(handle);
  if (!wrote) Check(writeError);
}

bool RunsUnderWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this function and the one in Windows does not, so its presence tells them
  // apart.
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

#else

void LetEveryoneRead(const std::filesystem::path& file) {
  using std::filesystem::perms;
  // Adds the two read bits and leaves the others as they were.
  std::filesystem::permissions(file, perms::group_read | perms::others_read, std::filesystem::perm_options::add);
}

void WriteOwnerOnlyFile(const std::filesystem::path& file, const std::string& text) {
  using std::filesystem::perms;
  std::ofstream(file) << text;
  // Replaces the whole mode, giving 0600 whatever the umask had left.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write, std::filesystem::perm_options::replace);
}

bool RunsUnderWine() { return false; }

#endif

}  // namespace paytrans::test_support

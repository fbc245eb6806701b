/*
 * Turns GetLastError codes into std::error_code values of a category of their own, with messages
 * in UTF-8. WindowsError makes the codes, the category maps the common ones to portable
 * conditions, and WindowsMessage supplies the text.
 */
#include "platform/windows/system_error.h"

#include <string_view>

namespace paytrans {

namespace {

std::string Utf8(std::wstring_view text) {
  // WideCharToMultiByte takes a length of 0 as an error, so empty text is answered before it. Of
  // the two calls below, the first measures and the second converts.
  if (text.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

class WindowsErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  std::string message(int code) const override { return WindowsMessage(static_cast<DWORD>(code)); }

  // This mapping lets callers compare with std::errc: ERROR_PATH_NOT_FOUND equals
  // no_such_file_or_directory, which IsMissingFile relies on. Codes not listed equal only
  // themselves.
  std::error_condition default_error_condition(int code) const noexcept override {
    switch (static_cast<DWORD>(code)) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH:
        return std::errc::no_such_file_or_directory;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return std::errc::file_exists;
      case ERROR_ACCESS_DENIED:
        return std::errc::permission_denied;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return std::errc::no_space_on_device;
      default:
        return std::error_condition(code, *this);
    }
  }
};

}  // namespace

const std::error_category& WindowsCategory() {
  // Error codes compare their categories by address, so there has to be a single object for the
  // whole program.
  static const WindowsErrorCategory category;
  return category;
}

std::string WindowsMessage(DWORD code) {
  wchar_t* text = nullptr;
  // Language 0: the thread's user interface language, then the user's, then
  // the system's, then English, whichever Windows has the text in.
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view view(text ? text : L"", length);
  // System texts end in a full stop and a line break: "Access is denied.\r\n" becomes "Access is
  // denied", ready to stand inside a longer message.
  while (!view.empty() && (view.back() == L'\r' || view.back() == L'\n' || view.back() == L' ' || view.back() == L'.' ||
                           view.back() == L'\t'))
    view.remove_suffix(1);
  std::string message = Utf8(view);
  if (text) ::LocalFree(text);
  // When Windows has no text for the code, the number is shown instead, such as "Error 12345".
  return message.empty() ? "Error " + std::to_string(code) : message;
}

std::error_code WindowsError(DWORD code, const wchar_t* path) {
  // Opening a folder as if it were a file fails with access denied, so the attributes are asked to
  // tell that case from missing rights.
  if (code == ERROR_ACCESS_DENIED && path) {
    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return std::make_error_code(std::errc::is_a_directory);
  }
  return std::error_code(static_cast<int>(code), WindowsCategory());
}

}  // namespace paytrans

#include "native_window/save_dialog.h"

#include <commdlg.h>

#include <vector>

namespace paytrans {

namespace {

// Room for the longest path the dialog may give.
constexpr std::size_t kFileNameRoom = 32768;

// The dialog's filter: pairs of a name and a pattern, each ending in a null,
// the whole list in another.
std::wstring CsvFilter(const std::wstring& filterName) {
  std::wstring filter = filterName;
  filter.push_back(L'\0');
  filter += L"*.csv";
  filter.push_back(L'\0');
  return filter;
}

}  // namespace

std::optional<std::filesystem::path> AskCsvFileToSave(HWND owner, const std::wstring& title,
                                                      const std::wstring& suggested, const std::wstring& filterName) {
  std::vector<wchar_t> file(kFileNameRoom, L'\0');
  suggested.copy(file.data(), std::min(suggested.size(), kFileNameRoom - 1));
  const std::wstring filter = CsvFilter(filterName);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return std::filesystem::path(file.data());
}

}  // namespace paytrans

// The version resource of the program and of its installer, read back as
// the file's Properties read it.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "native_window/wide_text.h"
#include "platform/utf8_path.h"

namespace paytrans {
namespace {

// The value `name` of the file's version resource in Russian and UTF-16
// (block 041904B0), empty when it has none.
std::string VersionValue(const std::string& file, const char* name) {
  const std::wstring path = PathFromUtf8(file).wstring();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return {};
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return {};
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = L"\\StringFileInfo\\041904B0\\" + WideText(name);
  if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0) return {};
  return Utf8Text(static_cast<const wchar_t*>(value));
}

TEST(VersionResourceTest, ProgramAndInstallerSayWhatTheyAreAndWhoMakesThem) {
  for (const char* file : {PAYTRANS_PROGRAM_FILE, PAYTRANS_INSTALLER_FILE}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(VersionValue(file, "ProductName"), "paytrans");
    EXPECT_EQ(VersionValue(file, "ProductVersion"), PAYTRANS_VERSION);
    EXPECT_EQ(VersionValue(file, "CompanyName"), "Проект paytrans");
    EXPECT_EQ(VersionValue(file, "FileVersion"), std::string(PAYTRANS_VERSION) + " (" + PAYTRANS_BUILD_ID + ")");
    EXPECT_EQ(VersionValue(file, "Comments"), std::string("build ") + PAYTRANS_BUILD_ID);
    EXPECT_NE(VersionValue(file, "LegalCopyright").find("Проект paytrans"), std::string::npos);
    EXPECT_FALSE(VersionValue(file, "FileDescription").empty());
  }
}

}  // namespace
}  // namespace paytrans

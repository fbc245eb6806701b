#include "firebird/fb_client_loading.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/utf8.h"
#include "platform/utf8_path.h"
#include "platform/windows/program_folder.h"
#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// A registry key of the test's own, under the current user, standing for the
// one Firebird's installer writes under HKEY_LOCAL_MACHINE.
class TestInstancesKey {
 public:
  static constexpr const char* kKey = "Software\\paytrans tests\\Firebird Server\\Instances";

  TestInstancesKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\paytrans tests"); }
  ~TestInstancesKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\paytrans tests"); }
  TestInstancesKey(const TestInstancesKey&) = delete;
  TestInstancesKey& operator=(const TestInstancesKey&) = delete;

  void SetDefaultInstance(const fs::path& folder) const {
    const std::wstring value = folder.native();
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, PathFromUtf8(kKey).c_str(), L"DefaultInstance", REG_SZ,
                                value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  FbInstancesEntry Entry() const { return {HKEY_CURRENT_USER, kKey}; }
};

// The stand-in client and the DLL it needs (built into a folder beside the
// tests' executable), copied into `folder`.
void PutStandInClient(const fs::path& folder) {
  const fs::path built = PathFromUtf8(ProgramFolder()) / "stand_in_fbclient";
  fs::create_directories(folder);
  for (const char* name : {"fbclient.dll", "stand_in_helper.dll"})
    fs::copy_file(built / name, folder / name, fs::copy_options::overwrite_existing);
}

// Unloads every stand-in client when it goes, so that the next case starts
// with none loaded: a client once loaded would be found again by its bare
// name on the system's search path.
class StandInsUnloaded {
 public:
  StandInsUnloaded() = default;
  ~StandInsUnloaded() {
    while (HMODULE loaded = ::GetModuleHandleW(L"fbclient.dll")) ::FreeLibrary(loaded);
  }
  StandInsUnloaded(const StandInsUnloaded&) = delete;
  StandInsUnloaded& operator=(const StandInsUnloaded&) = delete;
};

std::string_view MarkOf(const FbClientEntry& client) {
  const auto get_master = reinterpret_cast<void* (*)()>(client.get_master_interface);
  return static_cast<const char*>(get_master());
}

// The client is taken from the first place that holds one: beside the
// program before the default instance, the instance's folder before its bin\.
TEST(FbClientLoadingTest, FirstPlaceHoldingTheClientIsTaken) {
  struct Case {
    const char* name;
    bool beside_program;
    const char* instance_subfolder;  // where in the instance the client lies; nullptr: no instance entry
    const char* expected;            // the folder it is loaded from, below the case's folder
  } cases[] = {
      {"beside the program, instance too", true, "", "program"},
      {"beside the program, no instance", true, nullptr, "program"},
      {"instance folder (Firebird 3)", false, "", "Firebird"},
      {"instance bin (before Firebird 3)", false, "bin", "Firebird\\bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TestInstancesKey key;
    StandInsUnloaded unloaded;
    const fs::path program = dir / "program";
    fs::create_directories(program);
    if (c.beside_program) PutStandInClient(program);
    if (c.instance_subfolder != nullptr) {
      PutStandInClient(dir / "Firebird" / c.instance_subfolder);
      key.SetDefaultInstance(dir / "Firebird");
    }
    const FbClientEntry client = LoadFbClient(Utf8FromPath(program), key.Entry());
    EXPECT_EQ(PathFromUtf8(client.library), dir / c.expected / "fbclient.dll");
    EXPECT_EQ(MarkOf(client), "paytrans stand-in fbclient");
  }
}

// Found nowhere, the failure says what to install and names every place.
TEST(FbClientLoadingTest, MissingClientNamesEveryPlaceLookedIn) {
  StandInsUnloaded none_loaded;
  TempDir dir;
  TestInstancesKey key;
  const fs::path program = dir / PathFromUtf8("Программа");
  fs::create_directories(program);
  key.SetDefaultInstance(dir / "Firebird_3_0");
  try {
    LoadFbClient(Utf8FromPath(program), key.Entry());
    FAIL() << "a client was found";
  } catch (const Failure& failure) {
    const std::string text = failure.Text().English();
    EXPECT_NE(text.find("Install the Firebird 3 client"), std::string::npos) << text;
    for (const fs::path& place : {program / "fbclient.dll", dir / "Firebird_3_0" / "fbclient.dll",
                                  dir / "Firebird_3_0" / "bin" / "fbclient.dll"})
      EXPECT_NE(text.find(Utf8FromPath(place) + ": not there"), std::string::npos) << text;
    EXPECT_NE(text.find("fbclient.dll on the system's search path: not found"), std::string::npos) << text;
    EXPECT_NE(text.find("HKEY_CURRENT_USER\\" + std::string(TestInstancesKey::kKey) +
                        " (DefaultInstance): " + Utf8FromPath(dir / "Firebird_3_0")),
              std::string::npos)
        << text;
  }
}

// A client that is there but does not load is told apart from one not found,
// with Windows' own reason in readable UTF-8; the registry entry looked at is
// named when it records no instance.
TEST(FbClientLoadingTest, ClientThereButNotLoadedSaysWhy) {
  struct Case {
    const char* name;
    void (*lay)(const fs::path& program);
    const char* reason;
  } cases[] = {
      {"not a DLL",
       [](const fs::path& program) { std::ofstream(program / "fbclient.dll", std::ios::binary) << "MZ not a DLL"; },
       ": there, but Windows could not load it: "},
      {"a DLL it needs is missing",
       [](const fs::path& program) {
         PutStandInClient(program);
         fs::remove(program / "stand_in_helper.dll");
       },
       ": there, but a DLL it needs is missing: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInsUnloaded none_loaded;
    TempDir dir;
    TestInstancesKey key;
    const fs::path program = dir / PathFromUtf8("Программа");
    fs::create_directories(program);
    c.lay(program);
    try {
      LoadFbClient(Utf8FromPath(program), key.Entry());
      FAIL() << "a client was loaded";
    } catch (const Failure& failure) {
      const std::string text = failure.Text().English();
      EXPECT_TRUE(IsUtf8(text)) << text;
      EXPECT_NE(text.find("was found but could not be loaded"), std::string::npos) << text;
      const std::string line = Utf8FromPath(program / "fbclient.dll") + c.reason;
      const std::size_t at = text.find(line);
      ASSERT_NE(at, std::string::npos) << text;
      const std::string why = text.substr(at + line.size(), text.find('\n', at) - at - line.size());
      EXPECT_FALSE(why.empty()) << text;
      EXPECT_EQ(why.find("Unknown error"), std::string::npos) << text;
      EXPECT_EQ(why.find("%1"), std::string::npos) << text;
      EXPECT_NE(text.find(std::string(TestInstancesKey::kKey) + " (DefaultInstance): no Firebird instance recorded"),
                std::string::npos)
          << text;
    }
  }
}

// The program's folder is the one its executable lies in.
TEST(FbClientLoadingTest, ProgramFolderHoldsTheRunningExecutable) {
  EXPECT_TRUE(fs::exists(PathFromUtf8(ProgramFolder()) / "paytrans_tests.exe")) << ProgramFolder();
}

}  // namespace
}  // namespace paytrans

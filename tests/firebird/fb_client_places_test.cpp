/*
 * Checks two pieces of the client search as plain strings, without loading a DLL or reading the
 * registry. FbClientCandidates turns the program's folder and an optional instance folder into an
 * ordered list of paths, and FbClientMissing turns paths with their reasons into the text the user
 * reads. The expected lists and messages are compared whole, so a change of order, wording or
 * separators shows up here.
 */
#include "firebird/fb_client_places.h"

#include <gtest/gtest.h>

namespace paytrans {
namespace {

using Places = std::vector<std::string>;

// The program's folder first, the default instance's folder and its bin
// folder next, the system's search path last, whatever shape the folders
// come in.
TEST(FbClientPlacesTest, ProgramFolderThenDefaultInstanceThenSearchPath) {
  // The rows after the first two cover folder shapes. A trailing backslash is not doubled, and
  // blanks and line ends around the instance are cut off. An instance that differs from the
  // program's folder only in case and a final backslash adds no second entry for the same file:
  // "C:\Firebird" with "c:\firebird\" gives three places, not four, and its bin path keeps the
  // instance's own spelling.
  struct Case {
    const char* program;
    // No value means no instance entry; an empty string must give the same list, not paths that
    // start at "\".
    std::optional<std::string> instance;
    Places places;
  } cases[] = {
      {"C:\\Program Files\\paytrans", std::nullopt, {"C:\\Program Files\\paytrans\\fbclient.dll", "fbclient.dll"}},
      {"C:\\Program Files\\paytrans",
       "C:\\Program Files\\Firebird\\Firebird_3_0",
       {"C:\\Program Files\\paytrans\\fbclient.dll", "C:\\Program Files\\Firebird\\Firebird_3_0\\fbclient.dll",
        "C:\\Program Files\\Firebird\\Firebird_3_0\\bin\\fbclient.dll", "fbclient.dll"}},
      {"C:\\Program Files\\paytrans\\",
       "C:\\Program Files\\Firebird\\Firebird_2_5\\",
       {"C:\\Program Files\\paytrans\\fbclient.dll", "C:\\Program Files\\Firebird\\Firebird_2_5\\fbclient.dll",
        "C:\\Program Files\\Firebird\\Firebird_2_5\\bin\\fbclient.dll", "fbclient.dll"}},
      {"D:\\Бухгалтерия",
       " D:\\Firebird \r\n",
       {"D:\\Бухгалтерия\\fbclient.dll", "D:\\Firebird\\fbclient.dll", "D:\\Firebird\\bin\\fbclient.dll",
        "fbclient.dll"}},
      {"C:\\Firebird",
       "c:\\firebird\\",
       {"C:\\Firebird\\fbclient.dll", "c:\\firebird\\bin\\fbclient.dll", "fbclient.dll"}},
      {"E:\\", "E:\\", {"E:\\fbclient.dll", "E:\\bin\\fbclient.dll", "fbclient.dll"}},
      {"C:\\paytrans", "", {"C:\\paytrans\\fbclient.dll", "fbclient.dll"}},
      {"", "C:\\Firebird", {"C:\\Firebird\\fbclient.dll", "C:\\Firebird\\bin\\fbclient.dll", "fbclient.dll"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FbClientCandidates(c.program, c.instance), c.places)
        << c.program << " | " << c.instance.value_or("(no entry)");
}

// The message says what to install and names every place with its reason.
TEST(FbClientPlacesTest, MissingClientNamesEveryPlace) {
  // The bare "fbclient.dll" is printed with "on the system's search path" after it, while full
  // paths stand as they are. The "%1" in a reason must come out untouched, not be taken for a
  // placeholder to fill.
  const std::string text = FbClientMissing({{"C:\\paytrans\\fbclient.dll", Message("not there")},
                                            {"C:\\Firebird\\bin\\fbclient.dll", Message("%1 is not a valid image")},
                                            {"fbclient.dll", Message("module not found")}})
                               .English();
  EXPECT_EQ(text,
            "The Firebird client (fbclient.dll) was not found. Install the Firebird 3 client (64-bit), or copy "
            "fbclient.dll beside paytrans.exe. Places looked in:\n"
            "  C:\\paytrans\\fbclient.dll: not there\n"
            "  C:\\Firebird\\bin\\fbclient.dll: %1 is not a valid image\n"
            "  fbclient.dll on the system's search path: module not found");
  // A file there that did not load is no missing client.
  EXPECT_EQ(FbClientMissing({{"C:\\paytrans\\fbclient.dll", Message("there, but bad"), true},
                             {"fbclient.dll", Message("not found")}})
                .English(),
            "The Firebird client (fbclient.dll) was found but could not be loaded. Install the Firebird 3 client "
            "(64-bit) again, or copy a 64-bit fbclient.dll with the DLLs it needs beside paytrans.exe. Places "
            "looked in:\n"
            "  C:\\paytrans\\fbclient.dll: there, but bad\n"
            "  fbclient.dll on the system's search path: not found");
}

}  // namespace
}  // namespace paytrans

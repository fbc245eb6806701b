// Lays out a demo in a folder: an embedded target database (tolm.fdb) with
// reference rows, an exchange folder with documents, and paytrans.ini that
// points at both. Everything there is replaced.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "base/failure.h"
#include "demo/demo_folder.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: paytrans-demo FOLDER\n"
    "Lays out a paytrans demo in FOLDER, replacing everything there: an embedded target\n"
    "database tolm.fdb with reference rows, an exchange folder with documents, and\n"
    "paytrans.ini pointing at both (paytrans --config FOLDER/paytrans.ini).\n"
    "\n"
    "  -h, --help  show this text and exit\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view argument = argc == 2 ? argv[1] : "";
  if (argument == "--help" || argument == "-h") {
    std::cout << kUsage;
    return 0;
  }
  // An option is never taken for a folder: the folder given is emptied.
  if (argc != 2 || argument.empty() || argument.starts_with('-')) {
    if (argc == 2 && argument.starts_with('-')) std::cerr << "paytrans-demo: unknown option: " << argument << "\n";
    std::cerr << kUsage;
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::absolute(argv[1]);
  try {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path database = folder / "tolm.fdb";
    paytrans::demo::CreateTargetDatabase(database);
    paytrans::FbConnection::Open({database.string(), "SYSDBA", ""})
        ->ExecuteScript(paytrans::demo::ReadDemoFile("demo_rows.sql"));
    paytrans::demo::WriteDemoExchange(folder / "exchange");
    std::ofstream(folder / "paytrans.ini")
        << "[1c]\npath = exchange\n\n[tolm]\nserver = " << database.string() << "\nuser = sysdba\n";
  } catch (const paytrans::Failure& failure) {
    std::cerr << failure.what() << "\n";
    return 1;
  }
  std::cout << folder.string() << "\n";
  return 0;
}

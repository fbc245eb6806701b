// Lays out a demo in a folder: an embedded target database (tolm.fdb) with
// reference rows, an exchange folder with documents, and paytrans.ini that
// points at both. Everything there is replaced.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "base/failure.h"
#include "demo/demo_folder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: paytrans-demo FOLDER\n";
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

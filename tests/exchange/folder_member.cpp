// One member of a group sharing an exchange folder, for the tests that run
// it as another user: what a run does with the folder's own names, without
// a database.
//   folder_member FOLDER interrupt TEXT   takes the lock, writes TEXT as the
//                                         record of imports and a journal,
//                                         and ends as a killed run would
//   folder_member FOLDER run TEXT         takes the lock, drops a journal
//                                         left there, writes TEXT as the
//                                         record of imports
//   folder_member FOLDER hold             takes the lock, says "held" and
//                                         keeps it until killed
// A refusal goes to standard error, with exit code 1.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "exchange/folder_lock.h"
#include "exchange/import_record.h"
#include "exchange/run_journal.h"

int main(int argc, char** argv) {
  using namespace paytrans;
  if (argc < 3) return 2;
  const std::string action = argv[2];
  try {
    const auto lock = FolderLock::Acquire(std::filesystem::path(argv[1]));
    RunJournal journal(lock->Folder());
    if (action == "hold") {
      std::printf("held\n");
      std::fflush(stdout);
      for (;;) ::pause();
    }
    if (argc < 4) return 2;
    if (journal.Pending()) journal.Discard();
    lock->Folder()->ReplaceOwnFile(kImportRecordFile, {argv[3]});
    if (action == "interrupt") {
      journal.Write(JournalRecord{});
      std::_Exit(0);
    }
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}

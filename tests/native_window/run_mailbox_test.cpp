// The native window's hand-over of the run's events and its clipboard text.
#include "native_window/run_mailbox.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "native_window/wide_text.h"

namespace paytrans {
namespace {

// A letter for each kind of update: S started, P progress, C checked,
// F finished, X failed.
char Letter(RunUpdate::Kind kind) {
  switch (kind) {
    case RunUpdate::Kind::Started:
      return 'S';
    case RunUpdate::Kind::Progress:
      return 'P';
    case RunUpdate::Kind::Checked:
      return 'C';
    case RunUpdate::Kind::Finished:
      return 'F';
    case RunUpdate::Kind::Failed:
      return 'X';
  }
  return '?';
}

struct MailboxCase {
  const char* reports;             // letters as above, p a pass done; | the window takes
  std::vector<std::string> taken;  // the letters of each take
  int wakes;                       // calls of `wake`
  int lastDone;                    // the last Progress taken, -1 for none
};

TEST(RunMailboxTest, HandsOverInOrderCoalescingProgress) {
  const std::vector<MailboxCase> cases = {
      {"|", {""}, 0, -1},
      {"SpppC|F|", {"SPC", "F"}, 2, 3},
      {"pSp|", {"PSP"}, 1, 2},
      {"S|p|p|", {"S", "P", "P"}, 3, 2},
      {"SppX||", {"SPX", ""}, 1, 2},
  };
  for (const MailboxCase& test : cases) {
    SCOPED_TRACE(test.reports);
    int wakes = 0;
    RunMailbox mailbox([&wakes] { ++wakes; });
    std::vector<std::string> taken;
    int passes = 0;
    int lastDone = -1;
    RunSummary summary;
    summary.importedDocuments = 5;
    for (const char* report = test.reports; *report != '\0'; ++report) {
      switch (*report) {
        case 'S':
          mailbox.RunStarted();
          break;
        case 'p':
          mailbox.PassDone(++passes, 9);
          break;
        case 'C':
          mailbox.DocumentsChecked(summary);
          break;
        case 'F':
          mailbox.RunFinished();
          break;
        case 'X':
          mailbox.RunFailed("the database is gone");
          break;
        default: {
          std::string letters;
          for (const RunUpdate& update : mailbox.Take()) {
            letters += Letter(update.kind);
            if (update.kind == RunUpdate::Kind::Progress) lastDone = update.done;
            if (update.kind == RunUpdate::Kind::Checked) {
              EXPECT_EQ(update.summary->importedDocuments, 5u);
            }
            if (update.kind == RunUpdate::Kind::Failed) {
              EXPECT_EQ(update.message, "the database is gone");
            }
          }
          taken.push_back(letters);
        }
      }
    }
    EXPECT_EQ(taken, test.taken);
    EXPECT_EQ(wakes, test.wakes);
    EXPECT_EQ(lastDone, test.lastDone);
  }
}

// A run reporting on its own thread while the window's thread takes, as the
// window does on each wake: everything arrives once, in order, and the
// passes never go back.
TEST(RunMailboxTest, RunOnAnotherThread) {
  constexpr int kPasses = 2000;
  std::mutex lock;
  std::condition_variable woken;
  bool wake = false;
  RunMailbox mailbox([&] {
    const std::lock_guard<std::mutex> guard(lock);
    wake = true;
    woken.notify_one();
  });
  std::thread run([&mailbox] {
    mailbox.RunStarted();
    for (int pass = 1; pass <= kPasses; ++pass) mailbox.PassDone(pass, kPasses);
    mailbox.DocumentsChecked(RunSummary{});
    mailbox.RunFinished();
  });
  std::string letters;
  int lastDone = 0;
  while (letters.empty() || letters.back() != 'F') {
    {
      std::unique_lock<std::mutex> guard(lock);
      woken.wait(guard, [&wake] { return wake; });
      wake = false;
    }
    for (const RunUpdate& update : mailbox.Take()) {
      if (update.kind == RunUpdate::Kind::Progress) {
        EXPECT_GT(update.done, lastDone);
        lastDone = update.done;
        if (!letters.empty() && letters.back() == 'P') continue;
      }
      letters += Letter(update.kind);
    }
  }
  run.join();
  EXPECT_EQ(letters, "SPCF");
  EXPECT_EQ(lastDone, kPasses);
}

TEST(WideTextTest, LineBreaksAndUtf8) {
  const std::vector<std::pair<std::wstring, std::wstring>> breaks = {
      {L"", L""},
      {L"a\tb\n", L"a\tb\r\n"},
      {L"a\r\nb\nc", L"a\r\nb\r\nc"},
      {L"\n\n", L"\r\n\r\n"},
  };
  for (const auto& [text, expected] : breaks) EXPECT_EQ(WithWindowsLineBreaks(text), expected);
  const std::string russian = "Импорт,версия 2.0 — №5";
  EXPECT_EQ(WideText(russian).size(), 22u);
  EXPECT_EQ(Utf8Text(WideText(russian)), russian);
}

}  // namespace
}  // namespace paytrans
